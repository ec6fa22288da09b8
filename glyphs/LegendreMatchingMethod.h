#pragma once
// LegendreMatchingMethod: compares glyphs by the Legendre coefficients of their strokes instead
// of by their points. A reversed stroke has the same coefficients with the odd ones negated, so
// both directions cost one comparison each. Strokes are assigned by the Hungarian method on the
// coefficient distances; the stroke pairings map indices uniformly.
//
// Target cache: the coefficients of the targets are kept between casts and reused per index for
// as long as the very same glyph object stays at that index, even when the caller passes a fresh
// copy of the target array each time (the draw input does). A cached glyph must not be edited in
// place; put a new glyph object in the array instead.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glyphs/Array2D.h"
#include "glyphs/LegendreSeries.h"
#include "glyphs/MatchingMethod.h"

namespace Orvane::GlyphRecognition {

class LegendreMatchingMethod : public MatchingMethod {
 public:
  // Coefficient vectors of a glyph, one per stroke.
  using GlyphCoefficients = std::vector<StrokeCoefficients>;

  static constexpr float defaultThreshold = 1.6f;

  std::shared_ptr<LegendreSeries> legendreGenerator;
  int degree = 0;
  // The targets of the last SetTargets; none before the first.
  std::optional<GlyphArray> targets;
  // One entry per target; none for an empty target. Entries are shared so that reusing them is
  // cheap.
  std::vector<std::shared_ptr<const GlyphCoefficients>> targetGlyphCoefficients;
  // Scratch of one match: coefficient distance and direction of each source x target stroke pair.
  Array2D<float> error;
  Array2D<std::uint8_t> directMatch;
  StrokePtr srcStroke;
  StrokePtr tgtStroke;

  // A LegendreSeries of the given degree (throws std::invalid_argument outside [2, 20]).
  explicit LegendreMatchingMethod(int degree, float threshold = defaultThreshold);
  // Over the given generator (Init is called on it); a missing generator matches nothing.
  explicit LegendreMatchingMethod(std::shared_ptr<LegendreSeries> generator,
                                  float threshold = defaultThreshold);

  // Computes both glyphs' coefficients afresh (the cache is not used).
  GlyphMatchPtr Match(const GlyphPtr& src, const GlyphPtr& tgt) override;
  // Refreshes the cache when the targets differ from the cached ones (by glyph identity, index by
  // index), then MultiMatch(src, bestMatch).
  int MultiMatch(const GlyphPtr& src, const GlyphArray& targets, GlyphMatchPtr& bestMatch) override;
  std::string Name() const override;

  virtual void InitCoefficientsGenerator();
  // Caches the targets' coefficients, reusing entry i when the same glyph object was at index i.
  virtual void SetTargets(const GlyphArray& targets);
  // Best of the cached targets; -1 and no match when there are none.
  virtual int MultiMatch(const GlyphPtr& src, GlyphMatchPtr& bestMatch);
  // Assignment of source to target strokes on coefficient distances; none for different stroke
  // counts.
  virtual std::optional<std::vector<int>> MatchStrokes(const GlyphCoefficients& srcGlyphCoeffs,
                                                       const GlyphCoefficients& tgtGlyphCoeffs);
  virtual GlyphMatchPtr FinalizeMatch(const GlyphPtr& src, const GlyphPtr& tgt,
                                      const std::optional<std::vector<int>>& indexMatch);
  // Σ_k |a_k − b_k|²: the distance with both strokes forwards.
  virtual float StrokeCoeffDiff(const StrokeCoefficients& aCoeffs,
                                const StrokeCoefficients& bCoeffs) const;
  // Σ_k |(−1)^k a_k − b_k|²: the distance with the source reversed.
  virtual float InvStrokeCoeffDiff(const StrokeCoefficients& aCoeffs,
                                   const StrokeCoefficients& bCoeffs) const;

  // Uniform pairing of srcStroke with tgtStroke (max(n, m) pairs); none below 2 points.
  std::optional<StrokeMatch> GetStrokeMatch(float error, bool direct) const;

 private:
  // Coefficients of every stroke of the glyph; false when a stroke is missing.
  bool ComputeGlyph(const Glyph& glyph, GlyphCoefficients& out);
  // MatchStrokes with the assignment left in hungarianScratch_.rowMatch.
  bool MatchStrokesInPlace(const GlyphCoefficients& srcGlyphCoeffs,
                           const GlyphCoefficients& tgtGlyphCoeffs);
  // The cost FinalizeMatch would give, without building the match; false when it gives none.
  bool FinalizeCost(const Glyph& src, const Glyph& tgt, const std::vector<int>& indexMatch,
                    float& cost) const;

  GlyphCoefficients srcCoeffs_;
};

}  // namespace Orvane::GlyphRecognition
