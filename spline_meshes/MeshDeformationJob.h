#pragma once
// The vertex mapping that bends a straight base layout (x, y across the branch, z the distance
// along it) onto a branch's samples, as one job item per vertex. The main-thread and the worker
// back-ends run this same code, so they agree bit for bit; the compute kernel
// (assets/resources/ComputeShader.comp) is its GPU twin.
#include <cmath>
#include <span>
#include <vector>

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
// which is what a scan from the end gives. A table of starting guesses over [0, L] makes the
// search a step or two on average, whatever the sample count; the walk after the guess keeps the
// answer exact.
class SegmentSearch {
 public:
  SegmentSearch() = default;
  explicit SegmentSearch(std::span<const SplineData> samples);

  int Find(float z) const {
    const int last = count_ - 2;
    const float f = z * bucketsPerUnit_;
    int k = start_[f >= 0.0f ? (f < maxBucket_ ? static_cast<int>(f) : buckets_ - 1) : 0];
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

// Overhang beyond the branch ends that the trim mode keeps.
inline float Overhang(float z, float length, MeshTrim trim) {
  if (z < 0.0f) return trim == MeshTrim::None || trim == MeshTrim::Left ? z : 0.0f;
  if (z > length) return trim == MeshTrim::None || trim == MeshTrim::Right ? z - length : 0.0f;
  return 0.0f;
}

// Base vertex v on segment j of the samples s (at least two of them).
inline engine::Vector3 BendVertex(engine::Vector3 v, const SplineData* s, int j, float length,
                                  MeshTrim trim) {
  const float e = Overhang(v.z, length, trim);
  const SplineData& a = s[j];
  const SplineData& b = s[j + 1];
  const float span = b.distance - a.distance;
  float t = 0.0f;
  if (span != 0.0f) {
    t = (v.z - a.distance) / span;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  }
  const engine::Vector3 p{a.vertex.x + (b.vertex.x - a.vertex.x) * t,
                          a.vertex.y + (b.vertex.y - a.vertex.y) * t,
                          a.vertex.z + (b.vertex.z - a.vertex.z) * t};
  engine::Quaternion q1 = b.rotation;
  if (engine::Quaternion::Dot(a.rotation, q1) < 0.0f) q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
  engine::Quaternion q{
      a.rotation.x + (q1.x - a.rotation.x) * t, a.rotation.y + (q1.y - a.rotation.y) * t,
      a.rotation.z + (q1.z - a.rotation.z) * t, a.rotation.w + (q1.w - a.rotation.w) * t};
  const float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  q = m < 1.401298e-45f ? engine::Quaternion::identity()
                        : engine::Quaternion{q.x / m, q.y / m, q.z / m, q.w / m};
  const float scale = a.scale;
  return p + q * engine::Vector3{v.x * scale, v.y * scale, e * scale};
}

// The job: maps inputs[i] to outputVertices[i], one item per vertex. Items only read the shared
// arrays and write their own output element, so any number may run at once.
struct MeshDeformationJob {
  std::span<engine::Vector3> outputVertices;
  std::span<const InputIjob> inputs;
  std::span<const SplineData> splineData;
  float placement = 0;  // carried along; the base layout already includes it
  int meshTrim = static_cast<int>(MeshTrim::Both);

  // Builds the segment search; call once the arrays are set, before Execute.
  void Prepare() { search_ = SegmentSearch(splineData); }
  // Needs at least two samples.
  void Execute(int i) const {
    const engine::Vector3 v = inputs[static_cast<size_t>(i)].vertex;
    const int n = static_cast<int>(splineData.size());
    outputVertices[static_cast<size_t>(i)] = BendVertex(
        v, splineData.data(), search_.Find(v.z), splineData[static_cast<size_t>(n - 1)].distance,
        static_cast<MeshTrim>(meshTrim));
  }
  void ExecuteRange(int begin, int end) const {
    for (int i = begin; i < end; ++i) Execute(i);
  }

 private:
  SegmentSearch search_;
};

}  // namespace Tarnwick
