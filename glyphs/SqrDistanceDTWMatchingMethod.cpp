#include "glyphs/SqrDistanceDTWMatchingMethod.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "glyphs/detail/DTWReference.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvane::GlyphRecognition {

using engine::Vector2;

namespace {
using DTWNode = SqrDistanceDTWMatchingMethod::DTWNode;
static_assert(sizeof(DTWNode) == 8 && offsetof(DTWNode, prevNode) == 4 && std::is_trivially_copyable_v<DTWNode>,
              "the four-lane fill writes nodes as (cost bits, prev code) pairs");

// First row and first column of a grid: the only cells with a single predecessor.
void FillEdges(const Vector2* A, int n, const Vector2* B, int m, bool inverse, Array2D<DTWNode>& g) {
  auto src = [&](int i) { return inverse ? A[n - 1 - i] : A[i]; };
  g(0, 0) = {(src(0) - B[0]).sqrMagnitude(), DTWPrev::None};
  for (int i = 1; i < n; ++i) g(i, 0) = {g(i - 1, 0).cost + (src(i) - B[0]).sqrMagnitude(), DTWPrev::PrevI};
  for (int j = 1; j < m; ++j) g(0, j) = {g(0, j - 1).cost + (src(0) - B[j]).sqrMagnitude(), DTWPrev::PrevJ};
}
}  // namespace

void detail::BuildDTWReference(const Stroke& a, const Stroke& b, Array2D<DTWNode>& direct, Array2D<DTWNode>& inverse) {
  const int n = a.Length(), m = b.Length();
  direct.Resize(n, m);
  inverse.Resize(n, m);
  if (n == 0 || m == 0) return;
  const Vector2* A = a.points.data();
  const Vector2* B = b.points.data();
  for (int inv = 0; inv < 2; ++inv) {
    Array2D<DTWNode>& g = inv ? inverse : direct;
    auto d = [&](int i, int j) { return ((inv ? A[n - 1 - i] : A[i]) - B[j]).sqrMagnitude(); };
    g(0, 0) = {d(0, 0), DTWPrev::None};
    for (int i = 1; i < n; ++i) g(i, 0) = {g(i - 1, 0).cost + d(i, 0), DTWPrev::PrevI};
    for (int j = 1; j < m; ++j) {
      g(0, j) = {g(0, j - 1).cost + d(0, j), DTWPrev::PrevJ};
      for (int i = 1; i < n; ++i) g(i, j) = DTWNode(g(i - 1, j), g(i, j - 1), g(i - 1, j - 1)) + d(i, j);
    }
  }
}

void SqrDistanceDTWMatchingMethod::BuildDTW() {
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  directDTW.ResizeUninitialized(n, m);
  inverseDTW.ResizeUninitialized(n, m);
  if (n == 0 || m == 0) return;
  FillEdges(srcStroke->points.data(), n, tgtStroke->points.data(), m, false, directDTW);
  FillEdges(srcStroke->points.data(), n, tgtStroke->points.data(), m, true, inverseDTW);
  if (n > 1 && m > 1) FillInterior();
}

#if defined(__SSE2__)
namespace {

// One strip of four source rows of both grids (see FillInterior).
struct Strip {
  __m128 aXd, aYd, aXv, aYv;  // source points of the four rows, direct and inverse
  __m128 col0d, col0v;        // column 0 of the four rows
  __m128 curD, prevD, curV, prevV;
  const float* bx;  // target x, padded by two in front
  const float* by;
  const float* topD;  // the row above the strip, per grid
  const float* topV;
  DTWNode* gd;  // row i0 of each grid
  DTWNode* gv;
  std::size_t m;
  int rows;
};

inline __m128 ShiftIn(__m128 lanes, float lane0) {
  return _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(lanes), 4)), _mm_set_ss(lane0));
}

// Node rule on four lanes: cost = min(PIJ, min(PI, PJ)) with minps(a, b) = a < b ? a : b, and
// code PrevIJ when PIJ < min(PI, PJ), else PrevI when PI < PJ, else PrevJ.
inline __m128 Advance(__m128 pi, __m128 pj, __m128 pij, __m128 dist, __m128i& code) {
  const __m128 m1 = _mm_min_ps(pi, pj);
  const __m128i isIJ = _mm_castps_si128(_mm_cmplt_ps(pij, m1));
  const __m128i single = _mm_add_epi32(_mm_set1_epi32(2), _mm_castps_si128(_mm_cmplt_ps(pi, pj)));
  code = _mm_or_si128(_mm_and_si128(isIJ, _mm_set1_epi32(3)), _mm_andnot_si128(isIJ, single));
  return _mm_add_ps(_mm_min_ps(pij, m1), dist);
}

inline void StoreLane(DTWNode* at, __m128i pairs, bool high) {
  if (high)
    _mm_storeh_pd(reinterpret_cast<double*>(at), _mm_castsi128_pd(pairs));
  else
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), pairs);
}

// Step s: lane k computes column s - k + 1 of row i0 + k. Full: all four lanes are inside the
// grid, so every lane is stored without checks.
template <bool Full>
inline void Step(Strip& st, int s) {
  const __m128 wx = _mm_loadu_ps(st.bx + s), wy = _mm_loadu_ps(st.by + s);
  const __m128 bX = _mm_shuffle_ps(wx, wx, _MM_SHUFFLE(0, 1, 2, 3));
  const __m128 bY = _mm_shuffle_ps(wy, wy, _MM_SHUFFLE(0, 1, 2, 3));
  const __m128 dxd = _mm_sub_ps(st.aXd, bX), dyd = _mm_sub_ps(st.aYd, bY);
  const __m128 dxv = _mm_sub_ps(st.aXv, bX), dyv = _mm_sub_ps(st.aYv, bY);
  const __m128 distD = _mm_add_ps(_mm_mul_ps(dxd, dxd), _mm_mul_ps(dyd, dyd));
  const __m128 distV = _mm_add_ps(_mm_mul_ps(dxv, dxv), _mm_mul_ps(dyv, dyv));
  // One source row back is the lane below (the row above the strip for lane 0); one target
  // column back is the lane's own previous value.
  __m128i codeD, codeV;
  __m128 nextD = Advance(ShiftIn(st.curD, st.topD[s + 1]), st.curD, ShiftIn(st.prevD, st.topD[s]), distD, codeD);
  __m128 nextV = Advance(ShiftIn(st.curV, st.topV[s + 1]), st.curV, ShiftIn(st.prevV, st.topV[s]), distV, codeV);
  if (!Full && s < 3) {  // lanes that have not reached column 1 keep their column-0 value
    alignas(16) static const std::int32_t kStarted[3][4] = {{-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}};
    const __m128 started = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(kStarted[s])));
    nextD = _mm_or_ps(_mm_and_ps(started, nextD), _mm_andnot_ps(started, st.col0d));
    nextV = _mm_or_ps(_mm_and_ps(started, nextV), _mm_andnot_ps(started, st.col0v));
  }
  const __m128i loD = _mm_unpacklo_epi32(_mm_castps_si128(nextD), codeD);
  const __m128i hiD = _mm_unpackhi_epi32(_mm_castps_si128(nextD), codeD);
  const __m128i loV = _mm_unpacklo_epi32(_mm_castps_si128(nextV), codeV);
  const __m128i hiV = _mm_unpackhi_epi32(_mm_castps_si128(nextV), codeV);
  const std::size_t m = st.m, j0 = static_cast<std::size_t>(s) + 1;
  if (Full) {
    // Lane k writes row k (relative to i0), column s - k + 1.
    StoreLane(st.gd + j0, loD, false);
    StoreLane(st.gv + j0, loV, false);
    StoreLane(st.gd + m + j0 - 1, loD, true);
    StoreLane(st.gv + m + j0 - 1, loV, true);
    StoreLane(st.gd + 2 * m + j0 - 2, hiD, false);
    StoreLane(st.gv + 2 * m + j0 - 2, hiV, false);
    StoreLane(st.gd + 3 * m + j0 - 3, hiD, true);
    StoreLane(st.gv + 3 * m + j0 - 3, hiV, true);
  } else {
    for (int k = 0; k < st.rows; ++k) {
      const int j = s - k + 1;
      if (j < 1 || j > static_cast<int>(m) - 1) continue;
      const std::size_t at = static_cast<std::size_t>(k) * m + static_cast<std::size_t>(j);
      StoreLane(st.gd + at, k < 2 ? loD : hiD, k & 1);
      StoreLane(st.gv + at, k < 2 ? loV : hiV, k & 1);
    }
  }
  st.prevD = st.curD;
  st.curD = nextD;
  st.prevV = st.curV;
  st.curV = nextV;
}

}  // namespace

// Every cell depends only on its three predecessors, so any order that visits them first gives
// the same grid. Four source rows advance together in a wavefront (row i0 + k works on target
// column s - k + 1 at step s), which makes the four lanes independent, and the SSE min and
// compare instructions apply the node's rule lane by lane exactly as the scalar code does.
// Both grids advance in the same loop to keep two dependency chains in flight.
void SqrDistanceDTWMatchingMethod::FillInterior() {
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  const Vector2* A = srcStroke->points.data();
  const Vector2* B = tgtStroke->points.data();
  // Padding: two slots before the target (lanes behind the wavefront) and three after it.
  bx_.assign(static_cast<std::size_t>(m) + 5, 0.0f);
  by_.assign(static_cast<std::size_t>(m) + 5, 0.0f);
  for (int j = 0; j < m; ++j) {
    bx_[static_cast<std::size_t>(j) + 2] = B[j].x;
    by_[static_cast<std::size_t>(j) + 2] = B[j].y;
  }
  topDirect_.assign(static_cast<std::size_t>(m) + 3, 0.0f);
  topInverse_.assign(static_cast<std::size_t>(m) + 3, 0.0f);
  for (int j = 0; j < m; ++j) {
    topDirect_[static_cast<std::size_t>(j)] = directDTW(0, j).cost;
    topInverse_[static_cast<std::size_t>(j)] = inverseDTW(0, j).cost;
  }

  Strip st;
  st.bx = bx_.data();
  st.by = by_.data();
  st.topD = topDirect_.data();
  st.topV = topInverse_.data();
  st.m = static_cast<std::size_t>(m);
  for (int i0 = 1; i0 < n; i0 += 4) {
    st.rows = std::min(4, n - i0);
    alignas(16) float axd[4], ayd[4], axv[4], ayv[4], c0d[4], c0v[4];
    for (int k = 0; k < 4; ++k) {
      const int r = i0 + (k < st.rows ? k : 0);  // spare lanes repeat a real row; never stored
      axd[k] = A[r].x;
      ayd[k] = A[r].y;
      axv[k] = A[n - 1 - r].x;
      ayv[k] = A[n - 1 - r].y;
      c0d[k] = directDTW(r, 0).cost;
      c0v[k] = inverseDTW(r, 0).cost;
    }
    st.aXd = _mm_load_ps(axd);
    st.aYd = _mm_load_ps(ayd);
    st.aXv = _mm_load_ps(axv);
    st.aYv = _mm_load_ps(ayv);
    st.col0d = st.curD = st.prevD = _mm_load_ps(c0d);
    st.col0v = st.curV = st.prevV = _mm_load_ps(c0v);
    st.gd = directDTW.Row(i0);
    st.gv = inverseDTW.Row(i0);

    const int lastStep = m + st.rows - 3;
    int s = 0;
    if (st.rows == 4) {
      for (; s < 3 && s <= lastStep; ++s) Step<false>(st, s);
      for (; s <= m - 2; ++s) Step<true>(st, s);
    }
    for (; s <= lastStep; ++s) Step<false>(st, s);

    if (i0 + 4 < n) {
      const int last = i0 + 3;
      for (int j = 0; j < m; ++j) {
        topDirect_[static_cast<std::size_t>(j)] = directDTW(last, j).cost;
        topInverse_[static_cast<std::size_t>(j)] = inverseDTW(last, j).cost;
      }
    }
  }
}
#else
void SqrDistanceDTWMatchingMethod::FillInterior() {
  const int n = srcStroke->Length(), m = tgtStroke->Length();
  const Vector2* A = srcStroke->points.data();
  const Vector2* B = tgtStroke->points.data();
  for (int i = 1; i < n; ++i) {
    DTWNode* dRow = directDTW.Row(i);
    DTWNode* vRow = inverseDTW.Row(i);
    const DTWNode* dPrev = directDTW.Row(i - 1);
    const DTWNode* vPrev = inverseDTW.Row(i - 1);
    const Vector2 ad = A[i], av = A[n - 1 - i];
    for (int j = 1; j < m; ++j) {
      dRow[j] = DTWNode(dPrev[j].cost, dRow[j - 1].cost, dPrev[j - 1].cost) + (ad - B[j]).sqrMagnitude();
      vRow[j] = DTWNode(vPrev[j].cost, vRow[j - 1].cost, vPrev[j - 1].cost) + (av - B[j]).sqrMagnitude();
    }
  }
}
#endif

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
