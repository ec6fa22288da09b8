#pragma once
// GlyphMatch: the result of comparing a source (drawn) glyph with a target glyph. It references
// both glyphs and their strokes; it copies neither and is not changed after it is built.
#include <memory>
#include <vector>

#include "glyphs/Glyph.h"
#include "glyphs/StrokeMatch.h"

namespace Orvane::GlyphRecognition {

class GlyphMatch {
 public:
  using StrokeMatch = GlyphRecognition::StrokeMatch;

  GlyphPtr source;
  GlyphPtr target;
  float cost = 0;                          // glyph distance; smaller is better
  float threshold = 0;                     // the method's threshold when the match was made
  std::vector<StrokeMatch> strokeMatches;  // one per source stroke, in source stroke order

  GlyphMatch(GlyphPtr src, GlyphPtr tgt, std::vector<StrokeMatch> matches, float cost,
             float threshold)
      : source(std::move(src)),
        target(std::move(tgt)),
        cost(cost),
        threshold(threshold),
        strokeMatches(std::move(matches)) {}

  float Cost() const { return cost; }
  float Threshold() const { return threshold; }
  // Within the threshold; a cost that is not a number is never valid.
  bool Valid() const { return cost <= threshold; }

  // For each stroke match, its Lerp(t), as new strokes.
  std::vector<StrokePtr> GetLerpStrokes(float t) const;
  // Fills the caller's array with the lerp strokes: when it already has one stroke per stroke
  // match, those stroke objects are reused (a missing entry gets a new stroke); otherwise the
  // array is replaced.
  void SetLerpStrokes(float t, std::vector<StrokePtr>& strokesArray) const;
};

using GlyphMatchPtr = std::shared_ptr<GlyphMatch>;

}  // namespace Orvane::GlyphRecognition
