#include "glyphs/SqrMemoryMatchingMethod.h"

namespace Orvane::GlyphRecognition {

std::optional<StrokeMatch> SqrMemoryMatchingMethod::GetStrokeMatch() {
  if (!srcStroke || !tgtStroke) return std::nullopt;
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  if (n < 2 || m < 2) return std::nullopt;
  const engine::Vector2* A = srcStroke->points.data();
  const engine::Vector2* B = tgtStroke->points.data();
  auto cost = [this](engine::Vector2 p, engine::Vector2 q) { return FeatureDistance(p, q); };
  // The walks charge moves only; half of each end pair's squared offset stands in for the
  // missing neighbour, so at alpha = 0 the total equals the plain squared-distance sum.
  const float directStart =
      ((A[0] - B[0]).sqrMagnitude() + (A[n - 1] - B[m - 1]).sqrMagnitude()) * 0.5f;
  const float inverseStart =
      ((A[n - 1] - B[0]).sqrMagnitude() + (A[0] - B[m - 1]).sqrMagnitude()) * 0.5f;
  const float d = detail::GreedyWalk(A, n, B, m, false, directStart, cost, direct_);
  const float inv = detail::GreedyWalk(A, n, B, m, true, inverseStart, cost, inverse_);
  return detail::KeepCheaperWalk(d, direct_, inv, inverse_, srcStroke, tgtStroke);
}

}  // namespace Orvane::GlyphRecognition
