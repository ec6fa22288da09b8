#pragma once
// The vertex mapping that bends a straight base layout (x, y across the branch, z the distance
// along it) onto a branch's samples, as one job item per vertex. The main-thread and the worker
// back-ends run this same code, so they agree bit for bit; the compute kernel
// (assets/resources/ComputeShader.comp) is its GPU twin.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "spline_meshes/TemplateEnums.h"

namespace Tarnwick {

// One base-layout vertex handed to the job (12 bytes).
struct InputIjob {
  engine::Vector3 vertex;
};

// One branch sample handed to the job (36 bytes): position, rotation, distance, scale.
struct SplineData {
  engine::Vector3 vertex;
  engine::Quaternion rotation;
  float distance = 0;
  float scale = 1;
};

static_assert(sizeof(InputIjob) == 12 && sizeof(SplineData) == 36, "records are packed floats");

// Finds segment j of a distance z: the last k in 0 .. n - 2 with d_k <= z (0 when there is none),
// which is what a scan from the end gives. A table of starting guesses over [0, L], a few per
// segment, makes the search one step on average whatever the sample count; the walks after the
// guess keep the answer exact.
class SegmentSearch {
 public:
  SegmentSearch() = default;
  explicit SegmentSearch(std::span<const SplineData> samples);

  int Find(float z) const {
    const int last = count_ - 2;
    const float f = z * bucketsPerUnit_;
    int k = start_[f >= 0.0f ? (f < maxBucket_ ? static_cast<int>(f) : buckets_ - 1) : 0];
    // A bucket is narrower than most segments: the answer is the guess or the next one.
    k += static_cast<int>(k < last) & static_cast<int>(distances_[k + 1] <= z);
    while (k < last && distances_[k + 1] <= z) ++k;
    while (k > 0 && !(distances_[k] <= z)) --k;
    return k;
  }

 private:
  std::vector<float> distances_;
  std::vector<int> start_;  // per bucket b: the answer for z = b / bucketsPerUnit_
  int count_ = 0, buckets_ = 1;
  float bucketsPerUnit_ = 0, maxBucket_ = 1;
};

// One segment with what every vertex on it needs, worked out once: the start, the step to the
// next sample, and the next rotation already on the near side of the start's.
struct alignas(16) SegmentFrame {
  // Four rows of four floats, so four frames turn into lanes with one transpose per row.
  float distance, perUnit;  // start distance; 1 / length, or 0 for a zero-length segment
  float startX, startY, startZ, stepX, stepY, stepZ;
  engine::Quaternion rotation, turn;
  float scale, unused[3];
};

// 1 / sqrt(x) for x > 0, to float precision.
inline float InverseSqrt(float x) {
#if defined(__SSE__)
  const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
  return y * (1.5f - 0.5f * x * y * y);  // one Newton step from the 12-bit estimate
#else
  return 1.0f / std::sqrt(x);
#endif
}

// Overhang beyond the branch ends that the trim mode keeps.
inline float Overhang(float z, float length, MeshTrim trim) {
  if (z < 0.0f) return trim == MeshTrim::None || trim == MeshTrim::Left ? z : 0.0f;
  if (z > length) return trim == MeshTrim::None || trim == MeshTrim::Right ? z - length : 0.0f;
  return 0.0f;
}

// The segment from sample a to sample b.
inline SegmentFrame FrameOf(const SplineData& a, const SplineData& b) {
  engine::Quaternion q1 = b.rotation;
  if (engine::Quaternion::Dot(a.rotation, q1) < 0.0f) q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
  const float span = b.distance - a.distance;
  SegmentFrame f{};
  f.distance = a.distance;
  f.perUnit = span == 0.0f ? 0.0f : 1.0f / span;
  f.startX = a.vertex.x, f.startY = a.vertex.y, f.startZ = a.vertex.z;
  f.stepX = b.vertex.x - a.vertex.x, f.stepY = b.vertex.y - a.vertex.y,
  f.stepZ = b.vertex.z - a.vertex.z;
  f.rotation = a.rotation;
  f.turn = {q1.x - a.rotation.x, q1.y - a.rotation.y, q1.z - a.rotation.z, q1.w - a.rotation.w};
  f.scale = a.scale;
  return f;
}

// Base vertex v carried onto its segment: the point at distance z, the cross-section (x, y) and
// the kept overhang turned by the blended rotation and scaled by the segment's first scale.
inline engine::Vector3 BendVertex(engine::Vector3 v, const SegmentFrame& f, float length,
                                  MeshTrim trim) {
  const float e = Overhang(v.z, length, trim);
  const float t = std::min(std::max((v.z - f.distance) * f.perUnit, 0.0f), 1.0f);
  const engine::Vector3 p{f.startX + f.stepX * t, f.startY + f.stepY * t, f.startZ + f.stepZ * t};
  engine::Quaternion q{f.rotation.x + f.turn.x * t, f.rotation.y + f.turn.y * t,
                       f.rotation.z + f.turn.z * t, f.rotation.w + f.turn.w * t};
  const float m2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (m2 > 0.0f) {
    const float inv = InverseSqrt(m2);
    q = {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
  } else {
    q = engine::Quaternion::identity();
  }
  return p + q * engine::Vector3{v.x * f.scale, v.y * f.scale, e * f.scale};
}

// The job: maps inputs[i] to outputVertices[i], one item per vertex. Items only read the shared
// arrays and write their own output element, so any number may run at once.
struct MeshDeformationJob {
  std::span<engine::Vector3> outputVertices;
  std::span<const InputIjob> inputs;
  std::span<const SplineData> splineData;
  float placement = 0;  // carried along; the base layout already includes it
  int meshTrim = static_cast<int>(MeshTrim::Both);

  // Works out the segments and their search; call once the arrays are set, before Execute.
  void Prepare();
  // Needs at least two samples.
  void Execute(int i) const { ExecuteRange(i, i + 1); }
  // Items begin .. end - 1, four at a time where the processor can.
  void ExecuteRange(int begin, int end) const;

 private:
  SegmentSearch search_;
  std::vector<SegmentFrame> frames_;
  float length_ = 0;
};

}  // namespace Tarnwick
