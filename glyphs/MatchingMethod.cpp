/*
 * Runs a method's own Match over many targets, keeping the cheapest, and offers the assignment
 * solver without needing a method object.
 */
#include "glyphs/MatchingMethod.h"

#include <limits>

namespace Orvane::GlyphRecognition {

int MatchingMethod::MultiMatch(const GlyphPtr& src, const GlyphArray& targets,
                               GlyphMatchPtr& bestMatch) {
  bestMatch = nullptr;
  int best = -1;
  // Starting at infinity with a strict comparison means an infinite cost is never chosen either.
  float bestCost = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!targets[i]) continue;
    GlyphMatchPtr m = Match(src, targets[i]);
    if (m && m->cost < bestCost) {
      // Read the cost before the move empties m.
      bestCost = m->cost;
      bestMatch = std::move(m);
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::optional<std::vector<int>> MatchingMethod::HungarianMethod(const Array2D<float>& costMatrix) {
  HungarianScratch scratch;
  return HungarianAssign(costMatrix, scratch);
}

}  // namespace Orvane::GlyphRecognition
