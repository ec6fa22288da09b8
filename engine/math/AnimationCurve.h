#pragma once
// AnimationCurve: a value over time given by keys (time, value), for morphs and fades set in
// scene files. Between two keys the curve is a cubic Hermite segment; the tangents are either
// the straight slopes (Linear) or smooth ones that keep the curve monotone wherever the keys are
// (Smooth: flat at the ends, Fritsch-Carlson limited inside). Before the first key and after the
// last one the curve holds the end value.
// Depends on engine/math only.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;

  template <class Archive> void Reflect(Archive& a) {
    a("time", time);
    a("value", value);
  }
};

class AnimationCurve {
 public:
  enum class TangentMode { Linear = 0, Smooth = 1 };

  // Keys in increasing time; equal times make a step. Unsorted keys are sorted on use.
  std::vector<Keyframe> keys;
  TangentMode tangents = TangentMode::Smooth;

  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> k, TangentMode mode) : keys(std::move(k)), tangents(mode) {}

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-shaped ease from (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // The curve's value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;
  int length() const { return static_cast<int>(keys.size()); }

  template <class Archive> void Reflect(Archive& a) {
    a("keys", keys);
    a("tangents", tangents);
  }

 private:
  float Tangent(const std::vector<Keyframe>& k, int i) const;
};

}  // namespace engine
