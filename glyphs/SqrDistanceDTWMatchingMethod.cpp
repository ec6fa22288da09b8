#include "glyphs/SqrDistanceDTWMatchingMethod.h"

#include <algorithm>

namespace Orvane::GlyphRecognition {

using engine::Vector2;

void SqrDistanceDTWMatchingMethod::BuildDTW() {
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  const Vector2* A = srcStroke->points.data();
  const Vector2* B = tgtStroke->points.data();
  directDTW.ResizeUninitialized(n, m);
  inverseDTW.ResizeUninitialized(n, m);
  if (n == 0 || m == 0) return;

  // Every cell depends only on its three predecessors, so the grids are filled row by row (one
  // source point at a time, contiguous in memory) and both side by side; the values are those
  // of any order that respects the predecessors.
  DTWNode* d0 = directDTW.Row(0);
  DTWNode* v0 = inverseDTW.Row(0);
  const Vector2 a0 = A[0], aLast = A[n - 1];
  d0[0] = {(a0 - B[0]).sqrMagnitude(), DTWPrev::None};
  v0[0] = {(aLast - B[0]).sqrMagnitude(), DTWPrev::None};
  for (int j = 1; j < m; ++j) {
    d0[j] = {d0[j - 1].cost + (a0 - B[j]).sqrMagnitude(), DTWPrev::PrevJ};
    v0[j] = {v0[j - 1].cost + (aLast - B[j]).sqrMagnitude(), DTWPrev::PrevJ};
  }
  for (int i = 1; i < n; ++i) {
    DTWNode* dRow = directDTW.Row(i);
    DTWNode* vRow = inverseDTW.Row(i);
    const DTWNode* dPrev = directDTW.Row(i - 1);
    const DTWNode* vPrev = inverseDTW.Row(i - 1);
    const Vector2 ad = A[i], av = A[n - 1 - i];
    dRow[0] = {dPrev[0].cost + (ad - B[0]).sqrMagnitude(), DTWPrev::PrevI};
    vRow[0] = {vPrev[0].cost + (av - B[0]).sqrMagnitude(), DTWPrev::PrevI};
    for (int j = 1; j < m; ++j) {
      const Vector2 b = B[j];
      dRow[j] = DTWNode(dPrev[j].cost, dRow[j - 1].cost, dPrev[j - 1].cost) + (ad - b).sqrMagnitude();
      vRow[j] = DTWNode(vPrev[j].cost, vRow[j - 1].cost, vPrev[j - 1].cost) + (av - b).sqrMagnitude();
    }
  }
}

bool SqrDistanceDTWMatchingMethod::DirectWins() const {
  const int n = directDTW.Rows(), m = directDTW.Cols();
  return directDTW(n - 1, m - 1).cost < inverseDTW(n - 1, m - 1).cost;
}

void SqrDistanceDTWMatchingMethod::TracePath(bool direct) {
  const Array2D<DTWNode>& g = direct ? directDTW : inverseDTW;
  const int n = g.Rows(), m = g.Cols();
  pathA_.clear();
  pathB_.clear();
  pathA_.reserve(static_cast<std::size_t>(n + m));
  pathB_.reserve(static_cast<std::size_t>(n + m));
  int i = n - 1, j = m - 1;
  while (i >= 0 && j >= 0) {
    pathA_.push_back(direct ? i : n - 1 - i);
    pathB_.push_back(j);
    const DTWPrev prev = g(i, j).prevNode;
    if (prev == DTWPrev::None) break;
    i -= static_cast<int>(prev) & 1;
    j -= (static_cast<int>(prev) >> 1) & 1;
  }
  std::reverse(pathA_.begin(), pathA_.end());
  std::reverse(pathB_.begin(), pathB_.end());
}

std::optional<StrokeMatch> SqrDistanceDTWMatchingMethod::GetStrokeMatch() {
  if (!srcStroke || !tgtStroke) return std::nullopt;
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  if (n < 2 || m < 2) return std::nullopt;
  BuildDTW();
  const bool direct = DirectWins();
  const float cost = (direct ? directDTW : inverseDTW)(n - 1, m - 1).cost;
  TracePath(direct);
  directDTW.Clear();
  inverseDTW.Clear();
  return StrokeMatch(cost, static_cast<float>(pathA_.size()), srcStroke, tgtStroke, pathA_, pathB_);
}

}  // namespace Orvane::GlyphRecognition
