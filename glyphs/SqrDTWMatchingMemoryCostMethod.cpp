/*
 * Builds both warping grids, picks the cheaper direction and traces its path as the base class
 * does, then discards the grid costs and charges the path again by how the offset changes between
 * neighbouring pairs.
 */
#include "glyphs/SqrDTWMatchingMemoryCostMethod.h"

namespace Orvane::GlyphRecognition {

using engine::Vector2;

std::optional<StrokeMatch> SqrDTWMatchingMemoryCostMethod::GetStrokeMatch() {
  if (!srcStroke || !tgtStroke) return std::nullopt;
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  if (n < 2 || m < 2) return std::nullopt;
  const Vector2* A = srcStroke->points.data();
  const Vector2* B = tgtStroke->points.data();
  BuildDTW();
  const bool direct = DirectWins();
  TracePath(direct);
  directDTW.Clear();
  inverseDTW.Clear();

  // Half of each end pair plus the moves: at alpha = 1 a constant shift of (3, 4) costs 25 here
  // and 0 per move.
  float cost = direct
                   ? ((A[0] - B[0]).sqrMagnitude() + (A[n - 1] - B[m - 1]).sqrMagnitude()) * 0.5f
                   : ((A[n - 1] - B[0]).sqrMagnitude() + (A[0] - B[m - 1]).sqrMagnitude()) * 0.5f;
  // Summed in trace-back order: from the last pair toward the first.
  for (std::size_t k = pathA_.size() - 1; k > 0; --k) {
    const Vector2 p = A[pathA_[k]] - B[pathB_[k]];
    const Vector2 q = A[pathA_[k - 1]] - B[pathB_[k - 1]];
    cost += FeatureDistance(p, q);
  }
  return StrokeMatch(cost, static_cast<float>(pathA_.size()), srcStroke, tgtStroke, pathA_, pathB_);
}

}  // namespace Orvane::GlyphRecognition
