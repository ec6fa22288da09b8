// Stroke geometry: bounds, transforms, arc-length resampling, equality.
#include "glyphs/Stroke.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "glyphs/StrokeMatch.h"

namespace Orvane::GlyphRecognition {

using engine::Vector2;

// A negative count gives an empty stroke; without the max, the cast would turn it into a huge
// size.
Stroke::Stroke(int pointCount) : points(static_cast<std::size_t>(std::max(pointCount, 0))) {}

const Vector2& Stroke::Item(int index) const {
  if (index < 0 || index >= Length())
    throw std::out_of_range("Stroke: point index " + std::to_string(index) + " out of range [0, " +
                            std::to_string(Length()) + ")");
  return points[static_cast<std::size_t>(index)];
}

engine::Rect Stroke::Bounds() const {
  if (points.empty()) return {};
  // Starts from the first point, not zero, so the box does not stretch to the origin. Points (1,
  // 2) and (4, -1) give corner (1, -1) and size 3 by 3.
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (const Vector2& p : points) {
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Stroke Stroke::Inverse() const {
  return Stroke(std::vector<Vector2>(points.rbegin(), points.rend()));
}

void Stroke::Translate(Vector2 position) {
  for (Vector2& p : points) p = p + position;
}

void Stroke::Scale(Vector2 scale) {
  for (Vector2& p : points) p = Vector2::Scale(p, scale);
}

// Measures the whole length, rounds the number of steps down and stretches the spacing to fit:
// length 10 at distance 3 gives 3 steps of about 3.33, so 4 points. The new points replace the old
// only at the end, so a refusal leaves the stroke as it was.
void Stroke::Resample(float d) {
  // Written as a negated >= so a sample distance that is not a number also leaves the stroke alone.
  if (!(d >= minSampleDistance)) return;
  if (points.empty()) throw std::logic_error("Stroke: cannot resample a stroke without points.");

  const std::size_t n = points.size();
  float total = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) total += Vector2::Distance(points[i], points[i + 1]);

  const float steps = std::floor(total / d);
  // A length that is not a number (points that are not numbers) has no meaningful spacing.
  if (std::isnan(steps)) return;
  // Beyond this the stroke is not a drawing in normalised units; refuse rather than exhaust memory.
  constexpr float kMaxSteps = 1 << 24;
  // Must precede the cast to int, which is undefined for values out of range; an infinite length
  // is caught here too.
  if (steps > kMaxSteps)
    throw std::length_error("Stroke: resampling would create too many points.");
  const int k = static_cast<int>(steps);
  const float e = total / static_cast<float>(k);  // never used when k = 0

  std::vector<Vector2> out(static_cast<std::size_t>(k) + 1);
  // o is the distance from the start of the current segment to the next sample, a the number
  // written. For (0, 0), (4, 0), (10, 0) with e = 5, the first segment yields (0, 0) and leaves o
  // = 1, so the second yields (5, 0).
  float o = 0;
  int a = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vector2 p = points[i], q = points[i + 1];
    const float len = Vector2::Distance(p, q);
    // A segment of zero length is passed over, so o / len never divides by zero. The bound on a
    // keeps rounding from writing an extra sample.
    while (o < len && a < k) {
      out[static_cast<std::size_t>(a)] = p + (q - p) * engine::Mathf::Clamp(o / len, 0.0f, 1.0f);
      o += e;
      ++a;
    }
    o -= len;
  }
  // Copied directly, so rounding gathered in o cannot move the end point.
  out[static_cast<std::size_t>(k)] = points[n - 1];
  points = std::move(out);
}

void Stroke::SetToMatchLerp(const StrokeMatch& strokeMatch, float t) {
  const int len = strokeMatch.Length();
  // The points are reallocated only when the count differs, which suits repeated calls with a
  // changing t.
  if (Length() != len) points.assign(static_cast<std::size_t>(len), Vector2{});
  for (int i = 0; i < len; ++i) points[static_cast<std::size_t>(i)] = strokeMatch.Item(i, t);
}

void Stroke::DrawStroke(Vector2 position, Vector2 scale) const {
  if (points.size() < 2) return;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2 a = position + Vector2::Scale(scale, points[i]);
    const Vector2 b = position + Vector2::Scale(scale, points[i + 1]);
    engine::Debug::DrawLine(engine::Vector3(a.x, a.y, 0), engine::Vector3(b.x, b.y, 0),
                            engine::Color::white());
  }
}

bool operator==(const Stroke& a, const Stroke& b) {
  if (&a == &b) return true;
  // Checked first, so the loop cannot index past the end of b.
  if (a.points.size() != b.points.size()) return false;
  for (std::size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i] != b.points[i]) return false;
  return true;
}

bool Stroke::Equals(const Stroke* a, const Stroke* b) {
  // Also covers two null pointers; after it, one null means unequal.
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

}  // namespace Orvane::GlyphRecognition
