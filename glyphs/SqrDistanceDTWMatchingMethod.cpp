/*
 * Warps the source against the target in both directions at once. BuildDTW sizes the two grids,
 * fills their edges and then the interior; DirectWins compares the last corners, and TracePath
 * follows the stored steps back from the winner. The grids are shared members, so these calls must
 * run in that order, and the grids may be cleared only after the cost and path have been taken.
 */
#include "glyphs/SqrDistanceDTWMatchingMethod.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "glyphs/detail/DTWFill.h"

namespace Orvane::GlyphRecognition {

using engine::Vector2;

namespace {
using DTWNode = SqrDistanceDTWMatchingMethod::DTWNode;

// First row and first column of both grids, the only cells with a single predecessor. The
// running sums stay in registers so the two chains do not wait on stores.
void FillEdges(const Vector2* A, int n, const Vector2* B, int m, Array2D<DTWNode>& gd,
               Array2D<DTWNode>& gv) {
  // Each edge cell adds its own squared distance to its neighbour's total: distances 1, 4, 2 give
  // 1, 5, 7.
  float cd = (A[0] - B[0]).sqrMagnitude(), cv = (A[n - 1] - B[0]).sqrMagnitude();
  gd(0, 0) = {cd, DTWPrev::None};
  gv(0, 0) = {cv, DTWPrev::None};
  for (int i = 1; i < n; ++i) {
    cd += (A[i] - B[0]).sqrMagnitude();
    cv += (A[n - 1 - i] - B[0]).sqrMagnitude();
    gd(i, 0) = {cd, DTWPrev::PrevI};
    gv(i, 0) = {cv, DTWPrev::PrevI};
  }
  // Both chains start from the corner, so the sums return to it before the row is run.
  cd = gd(0, 0).cost;
  cv = gv(0, 0).cost;
  for (int j = 1; j < m; ++j) {
    cd += (A[0] - B[j]).sqrMagnitude();
    cv += (A[n - 1] - B[j]).sqrMagnitude();
    gd(0, j) = {cd, DTWPrev::PrevJ};
    gv(0, j) = {cv, DTWPrev::PrevJ};
  }
}
}  // namespace

void SqrDistanceDTWMatchingMethod::BuildDTW() {
  if (!srcStroke || !tgtStroke) {
    directDTW.Clear();
    inverseDTW.Clear();
    return;
  }
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  // The cells hold no usable values after this, so the edge and interior fills must write all of
  // them before anything is read.
  directDTW.ResizeUninitialized(n, m);
  inverseDTW.ResizeUninitialized(n, m);
  // FillEdges reads the first points of both strokes and the last source point.
  if (n == 0 || m == 0) return;
  FillEdges(srcStroke->points.data(), n, tgtStroke->points.data(), m, directDTW, inverseDTW);
  if (n > 1 && m > 1) FillInterior();
}

void SqrDistanceDTWMatchingMethod::FillInterior() {
  detail::FillDTWInterior(srcStroke->points.data(), srcStroke->Length(), tgtStroke->points.data(),
                          tgtStroke->Length(), directDTW.Row(0), inverseDTW.Row(0), fillScratch_);
}

// Needs grids with at least one row and one column. A corner that is not a number also gives the
// inverse grid.
bool SqrDistanceDTWMatchingMethod::DirectWins() const {
  const int n = directDTW.Rows(), m = directDTW.Cols();
  return directDTW(n - 1, m - 1).cost < inverseDTW(n - 1, m - 1).cost;
}

void SqrDistanceDTWMatchingMethod::TracePath(bool direct) {
  const Array2D<DTWNode>& g = direct ? directDTW : inverseDTW;
  const int n = g.Rows(), m = g.Cols();
  pathA_.clear();
  pathB_.clear();
  // Each step lowers i, j or both, so a path has at most n + m - 1 pairs.
  pathA_.reserve(static_cast<std::size_t>(n + m));
  pathB_.reserve(static_cast<std::size_t>(n + m));
  int i = n - 1, j = m - 1;
  while (i >= 0 && j >= 0) {
    // Stores real source indices for either grid: with n = 4, inverse row 3 is source point 0.
    pathA_.push_back(direct ? i : n - 1 - i);
    pathB_.push_back(j);
    const DTWPrev prev = g(i, j).prevNode;
    if (prev == DTWPrev::None) break;
    // The two bits of the step say which index moves: PrevIJ = 3 lowers both, PrevJ = 2 only j.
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
