// The three interior fills of the DTW grids (see DTWFill.h).
#include "glyphs/detail/DTWFill.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GLYPHS_DTW_X86 1
#endif

namespace Orvane::GlyphRecognition::detail {

using engine::Vector2;

static_assert(sizeof(DTWNode) == 8 && offsetof(DTWNode, prevNode) == 4 &&
                  std::is_trivially_copyable_v<DTWNode>,
              "the vector fills write nodes as (cost bits, prev code) pairs");

namespace {

std::atomic<int> g_lanes{0};

// Scratch layout: target x and y padded by 7 in front and 7 behind, then the row above the
// current strip for each grid, padded by 7 behind. Lanes outside the grid read the padding.
struct Buffers {
  const float* bx;
  const float* by;
  float* topD;
  float* topV;
};

Buffers Prepare(const Vector2* B, int m, const DTWNode* gd, const DTWNode* gv,
                std::vector<float>& scratch) {
  const std::size_t mm = static_cast<std::size_t>(m);
  scratch.assign(2 * (mm + 14) + 2 * (mm + 7), 0.0f);
  float* bx = scratch.data();
  float* by = bx + mm + 14;
  float* topD = by + mm + 14;
  float* topV = topD + mm + 7;
  for (std::size_t j = 0; j < mm; ++j) {
    bx[j + 7] = B[j].x;
    by[j + 7] = B[j].y;
    topD[j] = gd[j].cost;
    topV[j] = gv[j].cost;
  }
  return {bx, by, topD, topV};
}

void FillScalar(const Vector2* A, int n, const Vector2* B, int m, DTWNode* gd, DTWNode* gv) {
  const std::size_t mm = static_cast<std::size_t>(m);
  for (int i = 1; i < n; ++i) {
    DTWNode* dRow = gd + static_cast<std::size_t>(i) * mm;
    DTWNode* vRow = gv + static_cast<std::size_t>(i) * mm;
    const DTWNode* dPrev = dRow - mm;
    const DTWNode* vPrev = vRow - mm;
    const Vector2 ad = A[i], av = A[n - 1 - i];
    for (int j = 1; j < m; ++j) {
      dRow[j] =
          DTWNode(dPrev[j].cost, dRow[j - 1].cost, dPrev[j - 1].cost) + (ad - B[j]).sqrMagnitude();
      vRow[j] =
          DTWNode(vPrev[j].cost, vRow[j - 1].cost, vPrev[j - 1].cost) + (av - B[j]).sqrMagnitude();
    }
  }
}

#if defined(GLYPHS_DTW_X86)
// ---------------------------------------------------------------------------------------------
// Four lanes (SSE2). Row i0 + k of a strip works on target column s - k + 1 at step s; both
// grids advance in the same loop to keep two dependency chains in flight.
// One strip of four source rows of both grids (see FillInterior).
struct Strip {
  __m128 aXd, aYd, aXv, aYv;  // source points of the four rows, direct and inverse
  __m128 col0d, col0v;        // column 0 of the four rows
  __m128 curD, prevD, curV, prevV;
  const float* bx;  // bx[s] is target point s - 2 (padded)
  const float* by;
  const float* topD;  // the row above the strip, per grid
  const float* topV;
  DTWNode* gd;  // row i0 of each grid
  DTWNode* gv;
  std::size_t m;
  int rows;
};

inline __m128 ShiftIn(__m128 lanes, float lane0) {
  return _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(lanes), 4)),
                     _mm_set_ss(lane0));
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
template <bool Full> inline void Step(Strip& st, int s) {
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
  __m128 nextD = Advance(ShiftIn(st.curD, st.topD[s + 1]), st.curD, ShiftIn(st.prevD, st.topD[s]),
                         distD, codeD);
  __m128 nextV = Advance(ShiftIn(st.curV, st.topV[s + 1]), st.curV, ShiftIn(st.prevV, st.topV[s]),
                         distV, codeV);
  if (!Full && s < 3) {  // lanes that have not reached column 1 keep their column-0 value
    alignas(16) static const std::int32_t kStarted[3][4] = {
        {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}};
    const __m128 started =
        _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(kStarted[s])));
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

void FillSse2(const Vector2* A, int n, int m, DTWNode* gd, DTWNode* gv, const Buffers& buf) {
  const std::size_t mm = static_cast<std::size_t>(m);
  Strip st;
  st.bx = buf.bx + 5;
  st.by = buf.by + 5;
  st.topD = buf.topD;
  st.topV = buf.topV;
  st.m = mm;
  for (int i0 = 1; i0 < n; i0 += 4) {
    st.rows = std::min(4, n - i0);
    alignas(16) float axd[4], ayd[4], axv[4], ayv[4], c0d[4], c0v[4];
    for (int k = 0; k < 4; ++k) {
      const int r = i0 + (k < st.rows ? k : 0);  // spare lanes repeat a real row; never stored
      axd[k] = A[r].x;
      ayd[k] = A[r].y;
      axv[k] = A[n - 1 - r].x;
      ayv[k] = A[n - 1 - r].y;
      c0d[k] = gd[static_cast<std::size_t>(r) * mm].cost;
      c0v[k] = gv[static_cast<std::size_t>(r) * mm].cost;
    }
    st.aXd = _mm_load_ps(axd);
    st.aYd = _mm_load_ps(ayd);
    st.aXv = _mm_load_ps(axv);
    st.aYv = _mm_load_ps(ayv);
    st.col0d = st.curD = st.prevD = _mm_load_ps(c0d);
    st.col0v = st.curV = st.prevV = _mm_load_ps(c0v);
    st.gd = gd + static_cast<std::size_t>(i0) * mm;
    st.gv = gv + static_cast<std::size_t>(i0) * mm;

    const int lastStep = m + st.rows - 3;
    int s = 0;
    if (st.rows == 4) {
      for (; s < 3 && s <= lastStep; ++s) Step<false>(st, s);
      for (; s <= m - 2; ++s) Step<true>(st, s);
    }
    for (; s <= lastStep; ++s) Step<false>(st, s);

    if (i0 + 4 < n) {
      const DTWNode* last = gd + static_cast<std::size_t>(i0 + 3) * mm;
      const DTWNode* lastV = gv + static_cast<std::size_t>(i0 + 3) * mm;
      for (std::size_t j = 0; j < mm; ++j) {
        buf.topD[j] = last[j].cost;
        buf.topV[j] = lastV[j].cost;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Eight lanes (AVX2, chosen at run time). The same wavefront with eight rows per strip. No fused
// multiply-add is enabled here, so the distances round exactly as the scalar code's.
#define GLYPHS_AVX2 __attribute__((target("avx2")))

struct Strip8 {
  __m256 aXd, aYd, aXv, aYv;
  __m256 col0d, col0v;
  __m256 curD, prevD, curV, prevV;
  const float* bx;  // bx[s] is target point s - 6 (padded)
  const float* by;
  const float* topD;
  const float* topV;
  DTWNode* gd;
  DTWNode* gv;
  std::size_t m;
  int rows;
};

GLYPHS_AVX2 inline __m256 ShiftIn8(__m256 lanes, const float* lane0) {
  const __m256 up = _mm256_permutevar8x32_ps(lanes, _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6));
  return _mm256_blend_ps(up, _mm256_broadcast_ss(lane0), 1);
}

GLYPHS_AVX2 inline __m256 Advance8(__m256 pi, __m256 pj, __m256 pij, __m256 dist, __m256i& code) {
  const __m256 m1 = _mm256_min_ps(pi, pj);
  const __m256i isIJ = _mm256_castps_si256(_mm256_cmp_ps(pij, m1, _CMP_LT_OQ));
  const __m256i single = _mm256_add_epi32(_mm256_set1_epi32(2),
                                          _mm256_castps_si256(_mm256_cmp_ps(pi, pj, _CMP_LT_OQ)));
  code = _mm256_or_si256(_mm256_and_si256(isIJ, _mm256_set1_epi32(3)),
                         _mm256_andnot_si256(isIJ, single));
  return _mm256_add_ps(_mm256_min_ps(pij, m1), dist);
}

template <bool Full> GLYPHS_AVX2 inline void Step8(Strip8& st, int s) {
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const __m256 bX = _mm256_permutevar8x32_ps(_mm256_loadu_ps(st.bx + s), reverse);
  const __m256 bY = _mm256_permutevar8x32_ps(_mm256_loadu_ps(st.by + s), reverse);
  const __m256 dxd = _mm256_sub_ps(st.aXd, bX), dyd = _mm256_sub_ps(st.aYd, bY);
  const __m256 dxv = _mm256_sub_ps(st.aXv, bX), dyv = _mm256_sub_ps(st.aYv, bY);
  const __m256 distD = _mm256_add_ps(_mm256_mul_ps(dxd, dxd), _mm256_mul_ps(dyd, dyd));
  const __m256 distV = _mm256_add_ps(_mm256_mul_ps(dxv, dxv), _mm256_mul_ps(dyv, dyv));
  __m256i codeD, codeV;
  __m256 nextD = Advance8(ShiftIn8(st.curD, st.topD + s + 1), st.curD,
                          ShiftIn8(st.prevD, st.topD + s), distD, codeD);
  __m256 nextV = Advance8(ShiftIn8(st.curV, st.topV + s + 1), st.curV,
                          ShiftIn8(st.prevV, st.topV + s), distV, codeV);
  if (!Full && s < 7) {  // lanes that have not reached column 1 keep their column-0 value
    const __m256 started = _mm256_castsi256_ps(
        _mm256_cmpgt_epi32(_mm256_set1_epi32(s + 1), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    nextD = _mm256_blendv_ps(st.col0d, nextD, started);
    nextV = _mm256_blendv_ps(st.col0v, nextV, started);
  }
  const std::size_t m = st.m, j0 = static_cast<std::size_t>(s) + 1;
  if (Full) {
    // Pairs (cost, code): lo holds lanes 0, 1 | 4, 5 and hi lanes 2, 3 | 6, 7.
    const __m256i loD = _mm256_unpacklo_epi32(_mm256_castps_si256(nextD), codeD);
    const __m256i hiD = _mm256_unpackhi_epi32(_mm256_castps_si256(nextD), codeD);
    const __m256i loV = _mm256_unpacklo_epi32(_mm256_castps_si256(nextV), codeV);
    const __m256i hiV = _mm256_unpackhi_epi32(_mm256_castps_si256(nextV), codeV);
    const __m128i q[2][4] = {{_mm256_castsi256_si128(loD), _mm256_castsi256_si128(hiD),
                              _mm256_extracti128_si256(loD, 1), _mm256_extracti128_si256(hiD, 1)},
                             {_mm256_castsi256_si128(loV), _mm256_castsi256_si128(hiV),
                              _mm256_extracti128_si256(loV, 1), _mm256_extracti128_si256(hiV, 1)}};
    DTWNode* const grids[2] = {st.gd, st.gv};
    for (int g = 0; g < 2; ++g)
      for (int h = 0; h < 4; ++h) {
        const std::size_t k = static_cast<std::size_t>(2 * h);  // lanes 2h and 2h + 1
        _mm_storel_epi64(reinterpret_cast<__m128i*>(grids[g] + k * m + j0 - k), q[g][h]);
        _mm_storeh_pd(reinterpret_cast<double*>(grids[g] + (k + 1) * m + j0 - k - 1),
                      _mm_castsi128_pd(q[g][h]));
      }
  } else {
    alignas(32) float costD[8], costV[8];
    alignas(32) std::int32_t cd[8], cv[8];
    _mm256_store_ps(costD, nextD);
    _mm256_store_ps(costV, nextV);
    _mm256_store_si256(reinterpret_cast<__m256i*>(cd), codeD);
    _mm256_store_si256(reinterpret_cast<__m256i*>(cv), codeV);
    for (int k = 0; k < st.rows; ++k) {
      const int j = s - k + 1;
      if (j < 1 || j > static_cast<int>(m) - 1) continue;
      const std::size_t at = static_cast<std::size_t>(k) * m + static_cast<std::size_t>(j);
      st.gd[at] = {costD[k], static_cast<DTWPrev>(cd[k])};
      st.gv[at] = {costV[k], static_cast<DTWPrev>(cv[k])};
    }
  }
  st.prevD = st.curD;
  st.curD = nextD;
  st.prevV = st.curV;
  st.curV = nextV;
}

GLYPHS_AVX2 void FillAvx2(const Vector2* A, int n, int m, DTWNode* gd, DTWNode* gv,
                          const Buffers& buf) {
  const std::size_t mm = static_cast<std::size_t>(m);
  Strip8 st;
  st.bx = buf.bx + 1;
  st.by = buf.by + 1;
  st.topD = buf.topD;
  st.topV = buf.topV;
  st.m = mm;
  for (int i0 = 1; i0 < n; i0 += 8) {
    st.rows = std::min(8, n - i0);
    alignas(32) float axd[8], ayd[8], axv[8], ayv[8], c0d[8], c0v[8];
    for (int k = 0; k < 8; ++k) {
      const int r = i0 + (k < st.rows ? k : 0);  // spare lanes repeat a real row; never stored
      axd[k] = A[r].x;
      ayd[k] = A[r].y;
      axv[k] = A[n - 1 - r].x;
      ayv[k] = A[n - 1 - r].y;
      c0d[k] = gd[static_cast<std::size_t>(r) * mm].cost;
      c0v[k] = gv[static_cast<std::size_t>(r) * mm].cost;
    }
    st.aXd = _mm256_load_ps(axd);
    st.aYd = _mm256_load_ps(ayd);
    st.aXv = _mm256_load_ps(axv);
    st.aYv = _mm256_load_ps(ayv);
    st.col0d = st.curD = st.prevD = _mm256_load_ps(c0d);
    st.col0v = st.curV = st.prevV = _mm256_load_ps(c0v);
    st.gd = gd + static_cast<std::size_t>(i0) * mm;
    st.gv = gv + static_cast<std::size_t>(i0) * mm;

    const int lastStep = m + st.rows - 3;
    int s = 0;
    if (st.rows == 8) {
      for (; s < 7 && s <= lastStep; ++s) Step8<false>(st, s);
      for (; s <= m - 2; ++s) Step8<true>(st, s);
    }
    for (; s <= lastStep; ++s) Step8<false>(st, s);

    if (i0 + 8 < n) {
      const DTWNode* last = gd + static_cast<std::size_t>(i0 + 7) * mm;
      const DTWNode* lastV = gv + static_cast<std::size_t>(i0 + 7) * mm;
      for (std::size_t j = 0; j < mm; ++j) {
        buf.topD[j] = last[j].cost;
        buf.topV[j] = lastV[j].cost;
      }
    }
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif  // GLYPHS_DTW_X86

}  // namespace

void SetDTWFillLanes(int lanes) { g_lanes.store(lanes); }

void FillDTWInterior(const Vector2* A, int n, const Vector2* B, int m, DTWNode* gd, DTWNode* gv,
                     std::vector<float>& scratch) {
  int lanes = g_lanes.load(std::memory_order_relaxed);
#if defined(GLYPHS_DTW_X86)
  if (lanes == 0) lanes = HasAvx2() ? 8 : 4;
  if (lanes == 8 && !HasAvx2()) lanes = 4;
  if (lanes == 8) {
    FillAvx2(A, n, m, gd, gv, Prepare(B, m, gd, gv, scratch));
    return;
  }
  if (lanes == 4) {
    FillSse2(A, n, m, gd, gv, Prepare(B, m, gd, gv, scratch));
    return;
  }
#else
  (void)scratch;
#endif
  (void)lanes;
  FillScalar(A, n, B, m, gd, gv);
}

void BuildDTWReference(const Stroke& a, const Stroke& b, Array2D<DTWNode>& direct,
                       Array2D<DTWNode>& inverse) {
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
      for (int i = 1; i < n; ++i)
        g(i, j) = DTWNode(g(i - 1, j), g(i, j - 1), g(i - 1, j - 1)) + d(i, j);
    }
  }
}

}  // namespace Orvane::GlyphRecognition::detail
