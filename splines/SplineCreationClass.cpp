/*
 * Samples cubic Bezier segments between neighbouring nodes into parallel arrays on a branch, one
 * entry per vertex in each array, and drops nodes onto colliders. UpdateBranch empties the arrays
 * and calls CubicBezier for one node pair after another; each call appends its samples and adds to
 * the branch's Length, so segments must be handled in node order. Sampling also writes back into
 * the nodes: mirrored handles, Normal and Tangent. Update_Spline is raised only after the
 * resampling, so listeners read finished arrays.
 */
#include "splines/SplineCreationClass.h"

#include <cmath>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "splines/Bendara.h"

namespace Tarnwick {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// A node without shared data is sampled as Smooth, at speed 100 and scale 1; the train divides
// sampled speeds by 100, so 100 leaves its speed unchanged.
NodeType TypeOf(const Node& n) {
  return n.SharedNodeData ? n.SharedNodeData->_Type : NodeType::Smooth;
}
float SpeedOf(const Node& n) { return n.SharedNodeData ? n.SharedNodeData->Speed : 100.0f; }
float ScaleOf(const Node& n) { return n.SharedNodeData ? n.SharedNodeData->Scale : 1.0f; }

// World position of a handle; a handle whose object is gone sits on its node.
Vector3 HandlePosition(const engine::Ref<Transform>& handle, Vector3 node) {
  Transform* t = handle.get();
  return t ? t->position() : node;
}

// The second handle leads: a local offset of (1, 0, 2) on Point2 puts Point1 at (-1, 0, -2), which
// keeps the curve's direction continuous through the node. With either handle gone, the other
// stays where it is.
void MirrorFirstHandle(Node& n) {
  Transform* h1 = n.Point1.get();
  Transform* h2 = n.Point2.get();
  if (h1 && h2) h1->SetLocalPosition(-h2->localPosition());
}

// World direction of the spline object's reference axis (world axes without an owner).
Vector3 ReferenceDirection(const BendaraData& data) {
  Vector3 axis;
  switch (data.SplineSettings.ReferenceAxis) {
    case RefAxis::X:
      axis = Vector3::right();
      break;
    case RefAxis::Z:
      axis = Vector3::forward();
      break;
    default:
      axis = Vector3::up();
      break;
  }
  Bendara* owner = data.Bendara.get();
  return owner ? owner->transform()->TransformDirection(axis) : axis;
}

#if defined(__SSE2__)
// Quaternion::LookRotation of four (forward, up) pairs at once: the same operations in the same
// order, lane by lane (SSE arithmetic rounds as scalar arithmetic does), so the same results.
// Lanes that need the fallback axes (a zero forward, or up along forward) are left to the scalar
// code: the mask of lanes done is returned.
struct Lanes {
  __m128 x, y, z;
};

inline Lanes Load3(const Vector3* v) {
  return {_mm_setr_ps(v[0].x, v[1].x, v[2].x, v[3].x), _mm_setr_ps(v[0].y, v[1].y, v[2].y, v[3].y),
          _mm_setr_ps(v[0].z, v[1].z, v[2].z, v[3].z)};
}

// Vector3::normalized: v / |v| when |v| > 1e-5, else zero.
inline Lanes Normalized(Lanes v) {
  const __m128 m = _mm_sqrt_ps(
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.x, v.x), _mm_mul_ps(v.y, v.y)), _mm_mul_ps(v.z, v.z)));
  const __m128 keep = _mm_cmpgt_ps(m, _mm_set1_ps(engine::Mathf::kNormalizeEpsilon));
  return {_mm_and_ps(keep, _mm_div_ps(v.x, m)), _mm_and_ps(keep, _mm_div_ps(v.y, m)),
          _mm_and_ps(keep, _mm_div_ps(v.z, m))};
}

inline Lanes Cross(Lanes a, Lanes b) {
  return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)),
          _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
          _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}

inline __m128 SqrMagnitude(Lanes v) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.x, v.x), _mm_mul_ps(v.y, v.y)), _mm_mul_ps(v.z, v.z));
}

// Bitwise choice per lane: a where the mask is all ones, b where it is zero. The side not chosen
// may hold NaN without effect.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// Builds right = up x forward and up = forward x right, takes them with forward as the columns of
// a rotation matrix and converts that to a quaternion. Bit l of the result is set when out[l] was
// written; other entries are left untouched, so the caller must fill them. Forward (0, 0, 1) with
// up (0, 1, 0) gives right (1, 0, 0), trace 3, s = 4 and the quaternion (0, 0, 0, 1).
int LookRotation4(const Vector3* forward, const Vector3* upwards, Quaternion* out) {
  const __m128 zero = _mm_setzero_ps();
  const Lanes f = Normalized(Load3(forward));
  const Lanes r = Normalized(Cross(Load3(upwards), f));
  const int done = _mm_movemask_ps(
      _mm_and_ps(_mm_cmpneq_ps(SqrMagnitude(f), zero), _mm_cmpneq_ps(SqrMagnitude(r), zero)));
  if (done == 0) return 0;
  const Lanes u = Cross(f, r);
  const __m128 m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z,
               m21 = u.z, m22 = f.z;
  const __m128 one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f), quarter = _mm_set1_ps(0.25f);
  const __m128 trace = _mm_add_ps(_mm_add_ps(m00, m11), m22);
  // Which of the four cases each lane takes, as the scalar if-chain decides.
  const __m128 c0 = _mm_cmpgt_ps(trace, zero);
  // Each andnot removes the lanes claimed by an earlier case, so every lane is in exactly one
  // mask. For a proper rotation the chosen case has an s of about 2 or more, which keeps the
  // divisions below away from zero.
  const __m128 c1 = _mm_andnot_ps(c0, _mm_and_ps(_mm_cmpgt_ps(m00, m11), _mm_cmpgt_ps(m00, m22)));
  const __m128 c2 = _mm_andnot_ps(_mm_or_ps(c0, c1), _mm_cmpgt_ps(m11, m22));
  const __m128 c3 =
      _mm_andnot_ps(_mm_or_ps(_mm_or_ps(c0, c1), c2), _mm_castsi128_ps(_mm_set1_epi32(-1)));
  __m128 qx = zero, qy = zero, qz = zero, qw = zero;
  // Lanes outside the mask may take the root of a negative number or divide by zero; Select keeps
  // their earlier value. The block is skipped when no lane needs it.
  if (_mm_movemask_ps(c0)) {
    const __m128 s = _mm_mul_ps(_mm_sqrt_ps(_mm_add_ps(trace, one)), two);
    qx = Select(c0, _mm_div_ps(_mm_sub_ps(m21, m12), s), qx);
    qy = Select(c0, _mm_div_ps(_mm_sub_ps(m02, m20), s), qy);
    qz = Select(c0, _mm_div_ps(_mm_sub_ps(m10, m01), s), qz);
    qw = Select(c0, _mm_mul_ps(quarter, s), qw);
  }
  if (_mm_movemask_ps(c1)) {
    const __m128 s =
        _mm_mul_ps(_mm_sqrt_ps(_mm_sub_ps(_mm_sub_ps(_mm_add_ps(one, m00), m11), m22)), two);
    qx = Select(c1, _mm_mul_ps(quarter, s), qx);
    qy = Select(c1, _mm_div_ps(_mm_add_ps(m01, m10), s), qy);
    qz = Select(c1, _mm_div_ps(_mm_add_ps(m02, m20), s), qz);
    qw = Select(c1, _mm_div_ps(_mm_sub_ps(m21, m12), s), qw);
  }
  if (_mm_movemask_ps(c2)) {
    const __m128 s =
        _mm_mul_ps(_mm_sqrt_ps(_mm_sub_ps(_mm_sub_ps(_mm_add_ps(one, m11), m00), m22)), two);
    qx = Select(c2, _mm_div_ps(_mm_add_ps(m01, m10), s), qx);
    qy = Select(c2, _mm_mul_ps(quarter, s), qy);
    qz = Select(c2, _mm_div_ps(_mm_add_ps(m12, m21), s), qz);
    qw = Select(c2, _mm_div_ps(_mm_sub_ps(m02, m20), s), qw);
  }
  if (_mm_movemask_ps(c3)) {
    const __m128 s =
        _mm_mul_ps(_mm_sqrt_ps(_mm_sub_ps(_mm_sub_ps(_mm_add_ps(one, m22), m00), m11)), two);
    qx = Select(c3, _mm_div_ps(_mm_add_ps(m02, m20), s), qx);
    qy = Select(c3, _mm_div_ps(_mm_add_ps(m12, m21), s), qy);
    qz = Select(c3, _mm_mul_ps(quarter, s), qz);
    qw = Select(c3, _mm_div_ps(_mm_sub_ps(m10, m01), s), qw);
  }
  // Quaternion::normalized: q / |q|, or the identity below the smallest float.
  const __m128 m = _mm_sqrt_ps(
      _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(qx, qx), _mm_mul_ps(qy, qy)), _mm_mul_ps(qz, qz)),
                 _mm_mul_ps(qw, qw)));
  const __m128 tiny = _mm_cmplt_ps(m, _mm_set1_ps(engine::Mathf::Epsilon));
  alignas(16) float x[4], y[4], z[4], w[4];
  _mm_store_ps(x, Select(tiny, zero, _mm_div_ps(qx, m)));
  _mm_store_ps(y, Select(tiny, zero, _mm_div_ps(qy, m)));
  _mm_store_ps(z, Select(tiny, zero, _mm_div_ps(qz, m)));
  _mm_store_ps(w, Select(tiny, one, _mm_div_ps(qw, m)));
  for (int l = 0; l < 4; ++l)
    if (done & (1 << l)) out[l] = {x[l], y[l], z[l], w[l]};
  return done;
}
#endif

}  // namespace

// The weights u^3, 3u^2t, 3ut^2 and t^3 add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and
// 0.125.
Vector3 SplineCreationClass::CalculateCubicBezier(float t, Vector3 p0, Vector3 p1, Vector3 p2,
                                                  Vector3 p3) {
  float u = 1.0f - t;
  float tt = t * t;
  float uu = u * u;
  float uuu = uu * u;
  float ttt = tt * t;
  Vector3 p = uuu * p0;
  p += 3.0f * uu * t * p1;
  p += 3.0f * u * tt * p2;
  p += ttt * p3;
  return p;
}

// The curve's derivative without its factor 3, which normalising would cancel. At t = 0 it is p1 -
// p0 and at t = 1 it is p3 - p2, so a handle lying on its node gives zero there and the caller has
// to supply a direction.
Vector3 SplineCreationClass::CalculateTangent(float t, Vector3 p0, Vector3 p1, Vector3 p2,
                                              Vector3 p3) {
  float u = 1.0f - t;
  Vector3 d = -(u * u) * p0 + (3.0f * t * t - 4.0f * t + 1.0f) * p1 +
              (2.0f * t - 3.0f * t * t) * p2 + (t * t) * p3;
  return d.normalized();
}

// A is the end of the segment and B its start: the curve leaves B by its Point2 and reaches A by
// its Point1. With g = 0 both ends are sampled; with g = 1 the start is left out, because the
// previous segment has already stored it. A Smoothness of 20 gives t = k / 19, so 20 samples for
// the first segment and 19 for a later one.
void SplineCreationClass::CubicBezier(BendaraData& data, Branch& branch, Node& A, Node& B, int g,
                                      Vector3 reference) {
  Transform* bPoint = B.Point.get();
  Transform* aPoint = A.Point.get();
  if (!bPoint || !aPoint) return;  // a destroyed node contributes nothing
  const Vector3 p0 = bPoint->position();
  const Vector3 p3 = aPoint->position();

  // Control points are read before the mirroring below, which takes effect from the next sampling.
  Vector3 p1 = HandlePosition(B.Point2, p0);
  Vector3 p2 = HandlePosition(A.Point1, p3);
  int e = data.SplineSettings.Smoothness;
  const Vector3 middle = (p0 + p3) * 0.5f;
  switch (TypeOf(A)) {
    case NodeType::Smooth:
      MirrorFirstHandle(A);
      break;
    // A Free end pulls its control point to the middle of the chord and cuts the segment to its
    // two ends, t = 0 and t = 1, so the polyline is straight whatever the other node's type.
    case NodeType::Free:
      p2 = middle;
      e = 2;
      break;
    default:
      break;
  }
  switch (TypeOf(B)) {
    case NodeType::Smooth:
      MirrorFirstHandle(B);
      break;
    case NodeType::Free:
      p1 = middle;
      e = 2;
      break;
    default:
      break;
  }

  // Also keeps e - g from going negative and turning into a huge size_t below.
  if (g >= e) return;
  const bool axisNormals = data.Projection.Projection_Normals == Switch::Off;
  const float speedB = SpeedOf(B), speedA = SpeedOf(A);
  const float scaleB = ScaleOf(B), scaleA = ScaleOf(A);
  // The samples are worked out in passes over the whole segment, each sample independent of the
  // others within a pass, so the processor overlaps the square roots and divisions of several
  // samples instead of waiting on one chain per sample. Same arithmetic, same results.
  const size_t base = branch.Vertices.size();
  const size_t count = static_cast<size_t>(e - g);
  branch.Vertices.resize(base + count);
  branch.Tangents.resize(base + count);
  branch.Normals.resize(base + count);
  branch.VerticesRotation.resize(base + count);
  branch.Speed.resize(base + count);
  branch.VerticesDistance.resize(base + count);
  branch.VerticesScale.resize(base + count);
  Vector3* vertices = branch.Vertices.data() + base;
  Vector3* tangents = branch.Tangents.data() + base;
  Vector3* normals = branch.Normals.data() + base;
  thread_local std::vector<float> times;
  times.resize(count);

  const Vector3 chord = (p3 - p0).normalized();
  for (size_t i = 0; i < count; ++i) {
    const int k = g + static_cast<int>(i);
    const float t =
        e == 1 ? 0.0f : engine::Mathf::Clamp01(static_cast<float>(k) / static_cast<float>(e - 1));
    times[i] = t;
    vertices[i] = CalculateCubicBezier(t, p0, p1, p2, p3);
    const Vector3 tangent = CalculateTangent(t, p0, p1, p2, p3);
    tangents[i] = tangent == Vector3::zero() ? chord : tangent;
  }
  if (axisNormals) {
    // Most nodes keep their normal angle: one sine and cosine for the whole segment then.
    float lastTheta = 0.0f, sinHalf = 0.0f, cosHalf = 1.0f;
    bool haveAngle = false;
    for (size_t i = 0; i < count; ++i) {
      const Vector3 tangent = tangents[i];
      // The double cross product leaves the part of reference at right angles to the tangent:
      // tangent x and reference y give y. Where the tangent runs along the reference the result is
      // zero, and LookRotation's fallback axes then decide the rotation.
      const Vector3 w = Vector3::Cross(tangent, Vector3::Cross(reference, tangent)).normalized();
      // Node angles are in degrees: 0 at B and 90 at A give 45 halfway. The quaternion below turns
      // w about the tangent and so takes the sine and cosine of half the angle, 22.5.
      const float theta = B.NormalAngle + times[i] * (A.NormalAngle - B.NormalAngle);
      if (!haveAngle || theta != lastTheta) {
        const float half = theta * engine::Mathf::Deg2Rad * 0.5f;
        sinHalf = std::sin(half);
        cosHalf = std::cos(half);
        lastTheta = theta;
        haveAngle = true;
      }
      // With no turn the axis is scaled to zero anyway: skip normalising it (same signs, same
      // zeros).
      const Vector3 axis = (sinHalf == 0.0f ? tangent : tangent.normalized()) * sinHalf;
      normals[i] = Quaternion(axis.x, axis.y, axis.z, cosHalf) * w;
    }
  } else {
    for (size_t i = 0; i < count; ++i) normals[i] = B.Normal + times[i] * (A.Normal - B.Normal);
  }
  Quaternion* rotations = branch.VerticesRotation.data() + base;
  float* speeds = branch.Speed.data() + base;
  float* scales = branch.VerticesScale.data() + base;
  size_t first = 0;
#if defined(__SSE2__)
  for (; first + 4 <= count; first += 4) {
    const int done = LookRotation4(tangents + first, normals + first, rotations + first);
    for (int l = 0; l < 4; ++l)
      if (!(done & (1 << l)))
        rotations[first + l] = Quaternion::LookRotation(tangents[first + l], normals[first + l]);
  }
#endif
  for (size_t i = first; i < count; ++i)
    rotations[i] = Quaternion::LookRotation(tangents[i], normals[i]);
  for (size_t i = 0; i < count; ++i) {
    speeds[i] = speedB + times[i] * (speedA - speedB);
    scales[i] = scaleB + times[i] * (scaleA - scaleB);
  }
  float* distances = branch.VerticesDistance.data() + base;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = base + i;
    // The very first sample of a branch has no predecessor and gets distance 0; the first one of a
    // later segment is measured from the last vertex of the segment before.
    if (at >= 1) branch.Length += Vector3::Distance(branch.Vertices[at], branch.Vertices[at - 1]);
    distances[i] = branch.Length;
  }

  if (g == 0) {
    B.Normal = normals[0];
    B.Tangent = tangents[0];
  }
  A.Normal = normals[count - 1];
  A.Tangent = tangents[count - 1];
}

void SplineCreationClass::UpdateBranch(BendaraData& data, int branchKey) {
  if (data.DictBranches.empty()) return;
  Branch* branch = data.DictBranches.Find(branchKey);
  if (!branch) return;
  // Cleared, not reallocated: the lists keep their capacity from one sampling to the next.
  branch->Vertices.clear();
  branch->Tangents.clear();
  branch->Normals.clear();
  branch->Speed.clear();
  branch->VerticesDistance.clear();
  branch->VerticesRotation.clear();
  branch->VerticesScale.clear();
  // CubicBezier only adds to Length; without the reset each resampling would lengthen the branch.
  branch->Length = 0;

  const Vector3 reference = ReferenceDirection(data);
  // Later segments start at sample 1 so a node's vertex is not repeated.
  const std::size_t n = branch->Nodes.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Node* b = branch->Nodes[i].get();
    Node* a = branch->Nodes[i + 1].get();
    if (a && b) CubicBezier(data, *branch, *a, *b, i == 0 ? 0 : 1, reference);
  }
  // The closing segment runs from the last node back to the first, so its final vertex repeats the
  // first one's position, and the first node's Normal and Tangent are overwritten by that final
  // sample.
  if (branch->Close && n > 0) {
    Node* last = branch->Nodes.back().get();
    Node* first = branch->Nodes.front().get();
    if (first && last) CubicBezier(data, *branch, *first, *last, 1, reference);
  }
}

void SplineCreationClass::UpdateNodeBranch(BendaraData& data, const NodePtr& node) {
  if (!node) return;
  if (node->SharedNodeData) {
    const std::vector<int> keys = node->SharedNodeData->ConnectedBranches;
    for (int key : keys) UpdateBranch(data, key);
  }
  Update_Spline.Invoke(node.get());
}

void SplineCreationClass::UpdateAllBranches(BendaraData& data) {
  for (int key : data.DictBranches.Keys()) UpdateBranch(data, key);
  Update_Spline.Invoke(nullptr);
}

void SplineCreationClass::ProjectSpline(BendaraData& data) {
  const Vector3 up = Vector3::up();
  const Projection& proj = data.Projection;
  const float length = proj.RaysLength;
  // Drops `t` onto the ground; false when the ray hits nothing.
  auto drop = [&](Transform* t, engine::RaycastHit& hit) {
    if (!t) return false;
    // The ray starts RaysLength above the point and reaches as far below it: at height 3 with
    // length 10 it spans 13 to -7. Ground at 1 and a RaysOffset of 0.5 place the point at 1.5.
    if (!engine::Physics::Raycast(t->position() + length * up, -up, 2.0f * length,
                                  engine::Physics::DefaultRaycastLayers, hit))
      return false;
    t->SetPosition(hit.point + proj.RaysOffset * up);
    return true;
  };
  for (int key : data.DictBranches.Keys()) {
    Branch* branch = data.DictBranches.Find(key);
    if (!branch) continue;
    for (const NodePtr& node : branch->Nodes) {
      if (!node) continue;
      engine::RaycastHit hit;
      // The node goes before its handles, because they are placed relative to it and move along.
      if (drop(node->Point.get(), hit) && proj.Projection_Normals == Switch::On)
        node->Normal = hit.normal;
      if (proj.HandlesProjection != Switch::On) continue;
      switch (TypeOf(*node)) {
        // The second handle must be reset here too: the next sampling mirrors it back onto the
        // first and would otherwise undo the drop.
        case NodeType::Smooth:
          if (drop(node->Point1.get(), hit) && node->Point2)
            node->Point2->SetLocalPosition(-node->Point1->localPosition());
          break;
        case NodeType::Broken:
          drop(node->Point1.get(), hit);
          drop(node->Point2.get(), hit);
          break;
        default:
          break;
      }
    }
  }
  UpdateAllBranches(data);
}

}  // namespace Tarnwick
