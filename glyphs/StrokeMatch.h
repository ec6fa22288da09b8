#pragma once
// StrokeMatch: how one source stroke was paired point by point with one target stroke, and what
// the pairing cost. Built by the matching methods, immutable afterwards. Also reachable as
// GlyphMatch::StrokeMatch.
#include <vector>

#include "glyphs/Stroke.h"

namespace Orvane::GlyphRecognition {

class StrokeMatch {
 public:
  float cost = 0;             // the pair's summed cost (each method's own terms)
  float weight = 0;           // how many terms the cost sums
  StrokePtr a;                // source stroke
  StrokePtr b;                // target stroke
  std::vector<int> aIndices;  // point indices into a, one per pair, in pairing order
  std::vector<int> bIndices;  // point indices into b, parallel to aIndices

  // Throws std::invalid_argument "StrokeMatch: Indices arrays lengths do not match." or
  // "StrokeMatch: Indices in arrays are out of bounds.".
  StrokeMatch(float c, float w, StrokePtr a, StrokePtr b, std::vector<int> aIndices,
              std::vector<int> bIndices);

  int Length() const { return static_cast<int>(aIndices.size()); }
  // Point index of the pairing, moved from the source point (t = 0) to the target point (t = 1);
  // t is clamped to [0, 1]. Throws std::out_of_range outside [0, Length).
  engine::Vector2 Item(int index, float t) const;
  // A new stroke of Length points, point i = Item(i, t).
  Stroke Lerp(float t) const;
};

}  // namespace Orvane::GlyphRecognition
