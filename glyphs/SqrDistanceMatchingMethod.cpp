/*
 * Walks the two strokes greedily, once with the source forwards and once reversed, and hands both
 * results to KeepCheaperWalk.
 */
#include "glyphs/SqrDistanceMatchingMethod.h"

namespace Orvane::GlyphRecognition {

std::optional<StrokeMatch> SqrDistanceMatchingMethod::GetStrokeMatch() {
  if (!srcStroke || !tgtStroke) return std::nullopt;
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  if (n < 2 || m < 2) return std::nullopt;
  const engine::Vector2* A = srcStroke->points.data();
  const engine::Vector2* B = tgtStroke->points.data();
  // Only the second offset counts. The starting pair is charged through the start argument
  // instead, so an offset of (3, 4) there begins the total at 25.
  auto cost = [](engine::Vector2, engine::Vector2 q) { return q.sqrMagnitude(); };
  const float d =
      detail::GreedyWalk(A, n, B, m, false, (A[0] - B[0]).sqrMagnitude(), cost, direct_);
  const float inv =
      detail::GreedyWalk(A, n, B, m, true, (A[n - 1] - B[0]).sqrMagnitude(), cost, inverse_);
  return detail::KeepCheaperWalk(d, direct_, inv, inverse_, srcStroke, tgtStroke);
}

}  // namespace Orvane::GlyphRecognition
