/*
 * Evaluates keyed curves. The two factories build two-key curves that differ only in tangent mode;
 * Evaluate orders the keys if needed, clamps outside their range, finds the segment and
 * interpolates, asking Tangent for slopes in Smooth mode.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0}, {t1, v1}}, TangentMode::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  // With two keys both tangents are zero, leaving v0 + (v1 - v0) * (3s² - 2s³): a quarter of the
  // way in time gives about 0.156 of the change.
  return AnimationCurve({{t0, v0}, {t1, v1}}, TangentMode::Smooth);
}

namespace {
float Slope(const Keyframe& a, const Keyframe& b) {
  float dt = b.time - a.time;
  // Keys at equal times would divide by zero; they count as flat.
  return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}
}  // namespace

// Smooth tangents: the mean of the neighbouring slopes, zero at a local extremum, and capped
// (Fritsch-Carlson) so a monotone run of keys gives a monotone curve, which a morph needs.
float AnimationCurve::Tangent(const std::vector<Keyframe>& k, int i) const {
  int n = static_cast<int>(k.size());
  if (tangents == TangentMode::Linear) return 0.0f;  // unused: linear segments interpolate directly
  if (i == 0 || i == n - 1) return 0.0f;
  float s0 = Slope(k[static_cast<size_t>(i - 1)], k[static_cast<size_t>(i)]);
  float s1 = Slope(k[static_cast<size_t>(i)], k[static_cast<size_t>(i + 1)]);
  if (s0 * s1 <= 0) return 0.0f;
  float m = (s0 + s1) * 0.5f;
  // Slopes 1 and 9 have mean 5, but the cap of 3 * 1 limits the tangent to 3.
  float cap = 3.0f * std::min(std::fabs(s0), std::fabs(s1));
  return std::copysign(std::min(std::fabs(m), cap), m);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  const std::vector<Keyframe>* k = &keys;
  std::vector<Keyframe> sorted;
  if (!std::is_sorted(keys.begin(), keys.end(),
                      [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; })) {
    sorted = keys;
    // Stable, so keys at equal times keep their given order, which decides the direction of a
    // step. Work is done on a copy because Evaluate is const.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    k = &sorted;
  }
  const auto& ks = *k;
  if (!(time > ks.front().time)) return ks.front().value;  // also catches a NaN time
  if (time >= ks.back().time) return ks.back().value;
  // The segment [i, i + 1] holding `time`.
  size_t i = static_cast<size_t>(
      std::upper_bound(ks.begin(), ks.end(), time,
                       [](float t, const Keyframe& key) { return t < key.time; }) -
      ks.begin() - 1);
  // `time` lies strictly between the first and last key here, so i + 1 is in range. At a step
  // inside the curve, the last of the equal keys is chosen.
  const Keyframe& a = ks[i];
  const Keyframe& b = ks[i + 1];
  float dt = b.time - a.time;
  if (!(dt > 0)) return b.value;
  float s = (time - a.time) / dt;
  if (tangents == TangentMode::Linear) return a.value + (b.value - a.value) * s;
  // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt.
  float m0 = Tangent(ks, static_cast<int>(i)) * dt;
  float m1 = Tangent(ks, static_cast<int>(i + 1)) * dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

}  // namespace engine
