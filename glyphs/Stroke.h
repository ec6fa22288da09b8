#pragma once
// Stroke: one continuous pen movement, an ordered polyline of 2D points (x right, y up).
// Depends on engine/math. Strokes are shared between holders through std::shared_ptr<Stroke>:
// a glyph, the match built from it and the draw input may all point at the same object.
#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Orvane::GlyphRecognition {

class StrokeMatch;

class Stroke {
 public:
  // The smallest sample distance Resample accepts; below it resampling does nothing.
  static constexpr float minSampleDistance = 0.001f;

  std::vector<engine::Vector2> points;

  Stroke() = default;
  // A copy of the given points.
  explicit Stroke(std::vector<engine::Vector2> pts) : points(std::move(pts)) {}
  // pointCount points, all (0, 0).
  explicit Stroke(int pointCount);

  int Length() const { return static_cast<int>(points.size()); }
  // Point at index; throws std::out_of_range outside [0, Length).
  const engine::Vector2& Item(int index) const;
  const engine::Vector2& operator[](int index) const { return Item(index); }
  auto begin() const { return points.begin(); }
  auto end() const { return points.end(); }

  // Bounding box of the points; the zero rectangle at the origin for an empty stroke.
  engine::Rect Bounds() const;

  // The same points in reverse order; this stroke is unchanged.
  Stroke Inverse() const;
  void Translate(engine::Vector2 position);
  // Component-wise: x by scale.x, y by scale.y.
  void Scale(engine::Vector2 scale);
  // Replaces the points by points at equal arc-length spacing, first and last point kept.
  // Does nothing when sampleDistance is below minSampleDistance (or not a number).
  // Throws std::logic_error on a stroke without points, leaving it empty.
  void Resample(float sampleDistance);

  // Makes this stroke equal to strokeMatch.Lerp(t), reusing the point array when it fits.
  void SetToMatchLerp(const StrokeMatch& strokeMatch, float t);

  // Editor drawing: a line per segment at position + scale * point, depth 0.
  void DrawStroke(engine::Vector2 position, engine::Vector2 scale) const;

  // Equal when the same object, or same point count and equal points (point equality).
  friend bool operator==(const Stroke& a, const Stroke& b);
  friend bool operator!=(const Stroke& a, const Stroke& b) { return !(a == b); }
  // As ==, where a missing stroke equals only another missing stroke.
  static bool Equals(const Stroke* a, const Stroke* b);
  // Agrees with ==: the point count.
  int GetHashCode() const { return Length(); }
};

using StrokePtr = std::shared_ptr<Stroke>;

}  // namespace Orvane::GlyphRecognition
