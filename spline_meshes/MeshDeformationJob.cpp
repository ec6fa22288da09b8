/*
 * Bends a straight base layout onto a branch by finding each vertex's segment and applying that
 * segment's precomputed frame. Prepare turns the samples into a lookup table and one frame per
 * neighbouring pair; ExecuteRange reads those and writes one output per input. It picks eight
 * lanes with AVX2 and FMA, four with SSE, or BendVertex where SSE is not compiled in. Prepare must
 * run again whenever the samples change, as the table and frames are copies.
 */
#include "spline_meshes/MeshDeformationJob.h"

#include <algorithm>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GLYPHROLL_BEND_AVX2 1
#endif

namespace Tarnwick {

// Distances must not decrease along the samples, since one forward pass fills the whole table.
// With distances 0, 1, 3 there are 8 buckets of 0.375 each; buckets 0 to 2 start at segment 0 and
// buckets 3 to 7, from z = 1.125 on, at segment 1.
SegmentSearch::SegmentSearch(std::span<const SplineData> samples) {
  count_ = static_cast<int>(samples.size());
  distances_.resize(samples.size());
  for (size_t k = 0; k < samples.size(); ++k) distances_[k] = samples[k].distance;
  start_.assign(1, 0);
  if (count_ < 2) return;
  const float length = distances_.back();
  // Four buckets per segment: most lookups land on their segment or the one before it.
  buckets_ = std::max(1, 4 * (count_ - 1));
  // A zero or non-finite length gives a factor of 0, which sends finite lookups to bucket 0 and
  // leaves the work to the walks in Find.
  bucketsPerUnit_ =
      length > 0.0f && std::isfinite(length) ? static_cast<float>(buckets_) / length : 0.0f;
  maxBucket_ = static_cast<float>(buckets_);
  start_.assign(static_cast<size_t>(buckets_), 0);
  int k = 0;
  const int last = count_ - 2;
  for (int b = 0; b < buckets_; ++b) {
    const float z = bucketsPerUnit_ > 0.0f ? static_cast<float>(b) / bucketsPerUnit_ : 0.0f;
    while (k < last && distances_[k + 1] <= z) ++k;
    start_[static_cast<size_t>(b)] = k;
  }
}

// Frame k spans samples k and k + 1, the same numbering that SegmentSearch::Find returns, so its
// result indexes frames_ directly. With fewer than two samples frames_ stays empty, and
// ExecuteRange then writes nothing.
void MeshDeformationJob::Prepare() {
  search_ = SegmentSearch(splineData);
  frames_.clear();
  const size_t n = splineData.size();
  if (n < 2) return;
  frames_.reserve(n - 1);
  for (size_t k = 0; k + 1 < n; ++k) frames_.push_back(FrameOf(splineData[k], splineData[k + 1]));
  length_ = splineData[n - 1].distance;
}

#if defined(__SSE__)
namespace {

// Four vertices at once, lane by lane the same arithmetic as BendVertex. A short block repeats
// its last vertex in the spare lanes and writes only its own.
void BendBlock(const InputIjob* in, engine::Vector3* out, int count, const SegmentSearch& search,
               const SegmentFrame* frames, float length, MeshTrim trim) {
  alignas(16) float x[4], y[4], z[4];
  const float* f[4];
  for (int l = 0; l < 4; ++l) {
    // count must be at least 1. With count 3 the lanes read vertices 0, 1, 2, 2, so the input is
    // not read past its end.
    const engine::Vector3 v = in[l < count ? l : count - 1].vertex;
    x[l] = v.x, y[l] = v.y, z[l] = v.z;
    f[l] = &frames[search.Find(v.z)].distance;
  }
  // The loads treat a frame as a plain run of floats, so they depend on the field order of
  // SegmentFrame. Each register first holds one frame's row; the names fit only after the
  // transpose, when d0 holds the start distances of all four frames.
  __m128 d0 = _mm_load_ps(f[0]), pu = _mm_load_ps(f[1]), sx = _mm_load_ps(f[2]),
         sy = _mm_load_ps(f[3]);
  _MM_TRANSPOSE4_PS(d0, pu, sx, sy);
  __m128 sz = _mm_load_ps(f[0] + 4), tx = _mm_load_ps(f[1] + 4), ty = _mm_load_ps(f[2] + 4),
         tz = _mm_load_ps(f[3] + 4);
  _MM_TRANSPOSE4_PS(sz, tx, ty, tz);
  __m128 qx = _mm_load_ps(f[0] + 8), qy = _mm_load_ps(f[1] + 8), qz = _mm_load_ps(f[2] + 8),
         qw = _mm_load_ps(f[3] + 8);
  _MM_TRANSPOSE4_PS(qx, qy, qz, qw);
  __m128 ux = _mm_load_ps(f[0] + 12), uy = _mm_load_ps(f[1] + 12), uz = _mm_load_ps(f[2] + 12),
         uw = _mm_load_ps(f[3] + 12);
  _MM_TRANSPOSE4_PS(ux, uy, uz, uw);
  const __m128 scale = _mm_setr_ps(f[0][16], f[1][16], f[2][16], f[3][16]);
  const __m128 X = _mm_load_ps(x), Y = _mm_load_ps(y), Z = _mm_load_ps(z);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), L = _mm_set1_ps(length);

  const bool keepLeft = trim == MeshTrim::None || trim == MeshTrim::Left;
  const bool keepRight = trim == MeshTrim::None || trim == MeshTrim::Right;
  // A compare yields all-ones or all-zero lanes, so the AND keeps the overhang or leaves 0. With
  // length 10 and no trim, z = -2 gives -2, z = 12.5 gives 2.5 and z = 4 gives 0.
  __m128 e = zero;
  if (keepLeft) e = _mm_and_ps(_mm_cmplt_ps(Z, zero), Z);
  if (keepRight) e = _mm_or_ps(e, _mm_and_ps(_mm_cmpgt_ps(Z, L), _mm_sub_ps(Z, L)));

  // Clamping holds a vertex beyond an end at that end's point; its kept overhang is added later,
  // after the turn. A zero-length segment has perUnit 0 and so uses its start.
  const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_sub_ps(Z, d0), pu), zero), one);
  const __m128 px = _mm_add_ps(sx, _mm_mul_ps(tx, t));
  const __m128 py = _mm_add_ps(sy, _mm_mul_ps(ty, t));
  const __m128 pz = _mm_add_ps(sz, _mm_mul_ps(tz, t));
  qx = _mm_add_ps(qx, _mm_mul_ps(ux, t));
  qy = _mm_add_ps(qy, _mm_mul_ps(uy, t));
  qz = _mm_add_ps(qz, _mm_mul_ps(uz, t));
  qw = _mm_add_ps(qw, _mm_mul_ps(uw, t));
  // A blend of two unit rotations can be shorter than 1: midway between (0, 0, 0, 1) and (1, 0, 0,
  // 0) m2 is 0.5, so it must be scaled back to length 1.
  const __m128 m2 =
      _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(qx, qx), _mm_mul_ps(qy, qy)), _mm_mul_ps(qz, qz)),
                 _mm_mul_ps(qw, qw));
  // The estimate is good to about 12 bits and one Newton step refines it. For m2 = 4 and an
  // estimate of 0.49, 0.49 * (1.5 - 2 * 0.2401) gives 0.4997.
  const __m128 est = _mm_rsqrt_ps(m2);
  const __m128 inv = _mm_mul_ps(
      est, _mm_sub_ps(_mm_set1_ps(1.5f),
                      _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), m2), est), est)));
  // A zero blend has no direction: no turn.
  const __m128 some = _mm_cmpgt_ps(m2, zero);
  // With m2 = 0 the estimate is infinite and inv is NaN; the mask clears those lanes and w is set
  // to 1, the identity.
  qx = _mm_and_ps(some, _mm_mul_ps(qx, inv));
  qy = _mm_and_ps(some, _mm_mul_ps(qy, inv));
  qz = _mm_and_ps(some, _mm_mul_ps(qz, inv));
  qw = _mm_or_ps(_mm_and_ps(some, _mm_mul_ps(qw, inv)), _mm_andnot_ps(some, one));

  // v' = v + 2w(q x v) + q x (2 q x v), v the scaled cross-section and overhang.
  const __m128 vx = _mm_mul_ps(X, scale), vy = _mm_mul_ps(Y, scale), vz = _mm_mul_ps(e, scale);
  const __m128 two = _mm_set1_ps(2.0f);
  // The vector c is 2 (q x v), used in both terms. For a quarter turn about z, q = (0, 0, 0.707,
  // 0.707) and v = (1, 0, 0) give c = (0, 1.414, 0) and the result (0, 1, 0).
  const __m128 cx = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(qy, vz), _mm_mul_ps(qz, vy)), two);
  const __m128 cy = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(qz, vx), _mm_mul_ps(qx, vz)), two);
  const __m128 cz = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(qx, vy), _mm_mul_ps(qy, vx)), two);
  const __m128 rx = _mm_add_ps(_mm_add_ps(vx, _mm_mul_ps(cx, qw)),
                               _mm_sub_ps(_mm_mul_ps(qy, cz), _mm_mul_ps(qz, cy)));
  const __m128 ry = _mm_add_ps(_mm_add_ps(vy, _mm_mul_ps(cy, qw)),
                               _mm_sub_ps(_mm_mul_ps(qz, cx), _mm_mul_ps(qx, cz)));
  const __m128 rz = _mm_add_ps(_mm_add_ps(vz, _mm_mul_ps(cz, qw)),
                               _mm_sub_ps(_mm_mul_ps(qx, cy), _mm_mul_ps(qy, cx)));
  _mm_store_ps(x, _mm_add_ps(px, rx));
  _mm_store_ps(y, _mm_add_ps(py, ry));
  _mm_store_ps(z, _mm_add_ps(pz, rz));
  for (int l = 0; l < count; ++l) out[l] = {x[l], y[l], z[l]};
}

#if defined(GLYPHROLL_BEND_AVX2)
// Row `at` of eight frames, turned into four vectors of one field each.
__attribute__((target("avx2,fma"))) inline void Rows8(const float* const* f, int at, __m256& a,
                                                      __m256& b, __m256& c, __m256& d) {
  // Frame l goes in the low half and frame l + 4 in the high half. The unpacks and shuffles below
  // work within each half, so lanes come out in order 0 to 7.
  const __m256 r0 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(f[0] + at)),
                                         _mm_load_ps(f[4] + at), 1);
  const __m256 r1 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(f[1] + at)),
                                         _mm_load_ps(f[5] + at), 1);
  const __m256 r2 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(f[2] + at)),
                                         _mm_load_ps(f[6] + at), 1);
  const __m256 r3 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(f[3] + at)),
                                         _mm_load_ps(f[7] + at), 1);
  const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3);
  const __m256 t2 = _mm256_unpackhi_ps(r0, r1), t3 = _mm256_unpackhi_ps(r2, r3);
  // In the low half t0 interleaves fields 0 and 1 of frames 0 and 1, and t1 those of frames 2 and
  // 3. 0x44 joins their low pairs into field 0, 0xEE their high pairs into field 1; t2 and t3 give
  // fields 2 and 3.
  a = _mm256_shuffle_ps(t0, t1, 0x44);
  b = _mm256_shuffle_ps(t0, t1, 0xEE);
  c = _mm256_shuffle_ps(t2, t3, 0x44);
  d = _mm256_shuffle_ps(t2, t3, 0xEE);
}

// Eight vertices at once, for processors with AVX2 and FMA (checked at run time): the same steps
// as BendBlock, fused multiply-adds included, so every call on one machine gives the same bits.
__attribute__((target("avx2,fma"))) void BendBlock8(const InputIjob* in, engine::Vector3* out,
                                                    int count, const SegmentSearch& search,
                                                    const SegmentFrame* frames, float length,
                                                    MeshTrim trim) {
  alignas(32) float x[8], y[8], z[8];
  const float* f[8];
  for (int l = 0; l < 8; ++l) {
    const engine::Vector3 v = in[l < count ? l : count - 1].vertex;
    x[l] = v.x, y[l] = v.y, z[l] = v.z;
    f[l] = &frames[search.Find(v.z)].distance;
  }
  __m256 d0, pu, sx, sy, sz, tx, ty, tz, qx, qy, qz, qw, ux, uy, uz, uw;
  Rows8(f, 0, d0, pu, sx, sy);
  Rows8(f, 4, sz, tx, ty, tz);
  Rows8(f, 8, qx, qy, qz, qw);
  Rows8(f, 12, ux, uy, uz, uw);
  const __m256 scale = _mm256_setr_ps(f[0][16], f[1][16], f[2][16], f[3][16], f[4][16], f[5][16],
                                      f[6][16], f[7][16]);
  const __m256 X = _mm256_load_ps(x), Y = _mm256_load_ps(y), Z = _mm256_load_ps(z);
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), L = _mm256_set1_ps(length);

  __m256 e = zero;
  if (trim == MeshTrim::None || trim == MeshTrim::Left)
    e = _mm256_and_ps(_mm256_cmp_ps(Z, zero, _CMP_LT_OQ), Z);
  if (trim == MeshTrim::None || trim == MeshTrim::Right)
    e = _mm256_or_ps(e, _mm256_and_ps(_mm256_cmp_ps(Z, L, _CMP_GT_OQ), _mm256_sub_ps(Z, L)));

  const __m256 t = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(_mm256_sub_ps(Z, d0), pu), zero), one);
  const __m256 px = _mm256_fmadd_ps(tx, t, sx), py = _mm256_fmadd_ps(ty, t, sy),
               pz = _mm256_fmadd_ps(tz, t, sz);
  qx = _mm256_fmadd_ps(ux, t, qx);
  qy = _mm256_fmadd_ps(uy, t, qy);
  qz = _mm256_fmadd_ps(uz, t, qz);
  qw = _mm256_fmadd_ps(uw, t, qw);
  const __m256 m2 = _mm256_fmadd_ps(
      qw, qw, _mm256_fmadd_ps(qz, qz, _mm256_fmadd_ps(qy, qy, _mm256_mul_ps(qx, qx))));
  const __m256 est = _mm256_rsqrt_ps(m2);
  const __m256 inv =
      _mm256_mul_ps(est, _mm256_fnmadd_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), m2),
                                          _mm256_mul_ps(est, est), _mm256_set1_ps(1.5f)));
  const __m256 some = _mm256_cmp_ps(m2, zero, _CMP_GT_OQ);
  qx = _mm256_and_ps(some, _mm256_mul_ps(qx, inv));
  qy = _mm256_and_ps(some, _mm256_mul_ps(qy, inv));
  qz = _mm256_and_ps(some, _mm256_mul_ps(qz, inv));
  qw = _mm256_or_ps(_mm256_and_ps(some, _mm256_mul_ps(qw, inv)), _mm256_andnot_ps(some, one));

  const __m256 vx = _mm256_mul_ps(X, scale), vy = _mm256_mul_ps(Y, scale),
               vz = _mm256_mul_ps(e, scale);
  const __m256 two = _mm256_set1_ps(2.0f);
  const __m256 cx = _mm256_mul_ps(_mm256_fmsub_ps(qy, vz, _mm256_mul_ps(qz, vy)), two);
  const __m256 cy = _mm256_mul_ps(_mm256_fmsub_ps(qz, vx, _mm256_mul_ps(qx, vz)), two);
  const __m256 cz = _mm256_mul_ps(_mm256_fmsub_ps(qx, vy, _mm256_mul_ps(qy, vx)), two);
  const __m256 rx =
      _mm256_add_ps(_mm256_fmadd_ps(cx, qw, vx), _mm256_fmsub_ps(qy, cz, _mm256_mul_ps(qz, cy)));
  const __m256 ry =
      _mm256_add_ps(_mm256_fmadd_ps(cy, qw, vy), _mm256_fmsub_ps(qz, cx, _mm256_mul_ps(qx, cz)));
  const __m256 rz =
      _mm256_add_ps(_mm256_fmadd_ps(cz, qw, vz), _mm256_fmsub_ps(qx, cy, _mm256_mul_ps(qy, cx)));
  _mm256_store_ps(x, _mm256_add_ps(px, rx));
  _mm256_store_ps(y, _mm256_add_ps(py, ry));
  _mm256_store_ps(z, _mm256_add_ps(pz, rz));
  for (int l = 0; l < count; ++l) out[l] = {x[l], y[l], z[l]};
}

bool HasAvx2() {
  // Asked once; a local static is initialised thread-safely, so workers may call this together. A
  // processor without these instructions would fault in BendBlock8.
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}
#endif

}  // namespace
#endif

// Lanes do not affect one another, so a vertex gets the same result wherever it falls in a block,
// and callers may split the work at any index. With eight lanes, begin 0 and end 11 run as blocks
// of 8 and 3.
void MeshDeformationJob::ExecuteRange(int begin, int end) const {
  if (frames_.empty()) return;
  const MeshTrim trim = static_cast<MeshTrim>(meshTrim);
#if defined(GLYPHROLL_BEND_AVX2)
  if (HasAvx2()) {
    for (int i = begin; i < end; i += 8)
      BendBlock8(inputs.data() + i, outputVertices.data() + i, std::min(8, end - i), search_,
                 frames_.data(), length_, trim);
    return;
  }
#endif
#if defined(__SSE__)
  for (int i = begin; i < end; i += 4)
    BendBlock(inputs.data() + i, outputVertices.data() + i, std::min(4, end - i), search_,
              frames_.data(), length_, trim);
#else
  for (int i = begin; i < end; ++i) {
    const engine::Vector3 v = inputs[static_cast<size_t>(i)].vertex;
    outputVertices[static_cast<size_t>(i)] =
        BendVertex(v, frames_[static_cast<size_t>(search_.Find(v.z))], length_, trim);
  }
#endif
}

}  // namespace Tarnwick
