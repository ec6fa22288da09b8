/*
 * Compares the source strokes with the target strokes pair by pair, fills a cost table, and lets
 * the Hungarian step choose the pairing. Match runs MatchStrokes first and then takes the chosen
 * cells out of matchMatrix, so that table must stay intact between the two.
 */
#include "glyphs/StrokeToStrokeMatchingMethod.h"

#include <cmath>

namespace Orvane::GlyphRecognition {

std::optional<std::vector<int>> StrokeToStrokeMatchingMethod::MatchStrokes(const GlyphPtr& src,
                                                                           const GlyphPtr& tgt) {
  if (!src || !tgt || src->Length() != tgt->Length()) return std::nullopt;
  const int n = src->Length();
  error.Resize(n, n);
  matchMatrix.Resize(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      srcStroke = src->strokes[static_cast<std::size_t>(i)];
      tgtStroke = tgt->strokes[static_cast<std::size_t>(j)];
      std::optional<StrokeMatch>& cell = matchMatrix(i, j);
      cell = GetStrokeMatch();
      // One pair that cannot be compared rejects the whole glyph pair.
      if (!cell) return std::nullopt;
      error(i, j) = cell->cost;
    }
  }
  srcStroke = nullptr;
  tgtStroke = nullptr;
  return HungarianAssign(error, hungarianScratch_);
}

GlyphMatchPtr StrokeToStrokeMatchingMethod::Match(const GlyphPtr& src, const GlyphPtr& tgt) {
  std::optional<std::vector<int>> assignment = MatchStrokes(src, tgt);
  if (!assignment) return nullptr;
  const int n = static_cast<int>(assignment->size());
  std::vector<StrokeMatch> matches;
  matches.reserve(static_cast<std::size_t>(n));
  float sumCost = 0, sumWeight = 0;
  for (int i = 0; i < n; ++i) {
    // The assignment is one to one, so no cell is moved from twice.
    matches.push_back(std::move(*matchMatrix(i, (*assignment)[static_cast<std::size_t>(i)])));
    sumCost += matches.back().cost;
    sumWeight += matches.back().weight;
  }
  // Costs 0.02 and 0.06 with weights 4 and 4 give sqrt(0.08 / 8) = 0.1.
  auto result = std::make_shared<GlyphMatch>(src, tgt, std::move(matches),
                                             std::sqrt(sumCost / sumWeight), threshold);
  matchMatrix.Clear();
  error.Clear();
  return result;
}

}  // namespace Orvane::GlyphRecognition
