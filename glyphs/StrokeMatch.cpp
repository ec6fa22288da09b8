/*
 * Checks a pairing once, when it is built, so that Item and Lerp can later blend between the
 * paired points without checking the stored indices again.
 */
#include "glyphs/StrokeMatch.h"

#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace Orvane::GlyphRecognition {

StrokeMatch::StrokeMatch(float c, float w, StrokePtr sa, StrokePtr sb, std::vector<int> ai,
                         std::vector<int> bi)
    : cost(c),
      weight(w),
      a(std::move(sa)),
      b(std::move(sb)),
      aIndices(std::move(ai)),
      bIndices(std::move(bi)) {
  // Reads the members, since the parameters have been moved from. Equal lengths must be
  // established before the loop, which indexes both arrays with one counter.
  if (aIndices.size() != bIndices.size())
    throw std::invalid_argument("StrokeMatch: Indices arrays lengths do not match.");
  // A missing stroke has no points, so no index can lie within it.
  const int na = a ? a->Length() : 0, nb = b ? b->Length() : 0;
  for (std::size_t i = 0; i < aIndices.size(); ++i) {
    if (aIndices[i] < 0 || aIndices[i] >= na || bIndices[i] < 0 || bIndices[i] >= nb)
      throw std::invalid_argument("StrokeMatch: Indices in arrays are out of bounds.");
  }
}

// Needs no null check: a pair exists only if both strokes had the indexed points at construction.
// The strokes are shared, so they must not be shortened while the match is in use. From (0, 0) to
// (4, 8), t = 0.25 gives (1, 2).
engine::Vector2 StrokeMatch::Item(int index, float t) const {
  if (index < 0 || index >= Length())
    throw std::out_of_range("StrokeMatch: pair index " + std::to_string(index) +
                            " out of range [0, " + std::to_string(Length()) + ")");
  const engine::Vector2 p =
      a->points[static_cast<std::size_t>(aIndices[static_cast<std::size_t>(index)])];
  const engine::Vector2 q =
      b->points[static_cast<std::size_t>(bIndices[static_cast<std::size_t>(index)])];
  return p + (q - p) * engine::Mathf::Clamp01(t);
}

Stroke StrokeMatch::Lerp(float t) const {
  Stroke s(Length());
  for (int i = 0; i < Length(); ++i) s.points[static_cast<std::size_t>(i)] = Item(i, t);
  return s;
}

}  // namespace Orvane::GlyphRecognition
