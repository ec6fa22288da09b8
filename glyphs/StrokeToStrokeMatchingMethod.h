#pragma once
// StrokeToStrokeMatchingMethod: glyph matching stroke by stroke. Every source stroke is compared
// with every target stroke (GetStrokeMatch, in both directions), the strokes are assigned one to
// one by the Hungarian method, and the glyph cost is the root of the mean cost per paired term.
// Stroke order within a glyph therefore does not matter; stroke counts must be equal.
#include <optional>
#include <vector>

#include "glyphs/Array2D.h"
#include "glyphs/MatchingMethod.h"

namespace Orvane::GlyphRecognition {

class StrokeToStrokeMatchingMethod : public MatchingMethod {
 public:
  static constexpr float defaultThreshold = 0.09f;

  // Scratch of one Match call: source strokes x target strokes.
  Array2D<float> error;
  Array2D<std::optional<StrokeMatch>> matchMatrix;
  // The pair GetStrokeMatch compares.
  StrokePtr srcStroke;
  StrokePtr tgtStroke;

  GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) override;
  // Entry i = the target stroke assigned to source stroke i; none when the glyphs cannot be
  // compared.
  virtual std::optional<std::vector<int>> MatchStrokes(const GlyphPtr& src, const GlyphPtr& tgt);
  // Compares srcStroke with tgtStroke; none when either has fewer than 2 points.
  virtual std::optional<StrokeMatch> GetStrokeMatch() = 0;

 protected:
  using MatchingMethod::MatchingMethod;
};

}  // namespace Orvane::GlyphRecognition
