#include "splines/SplineCreationClass.h"

#include <cmath>
#include <vector>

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

}  // namespace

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

Vector3 SplineCreationClass::CalculateTangent(float t, Vector3 p0, Vector3 p1, Vector3 p2,
                                              Vector3 p3) {
  float u = 1.0f - t;
  Vector3 d = -(u * u) * p0 + (3.0f * t * t - 4.0f * t + 1.0f) * p1 +
              (2.0f * t - 3.0f * t * t) * p2 + (t * t) * p3;
  return d.normalized();
}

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
      const Vector3 w = Vector3::Cross(tangent, Vector3::Cross(reference, tangent)).normalized();
      const float theta = B.NormalAngle + times[i] * (A.NormalAngle - B.NormalAngle);
      if (!haveAngle || theta != lastTheta) {
        const float half = theta * engine::Mathf::Deg2Rad * 0.5f;
        sinHalf = std::sin(half);
        cosHalf = std::cos(half);
        lastTheta = theta;
        haveAngle = true;
      }
      const Vector3 axis = tangent.normalized() * sinHalf;
      normals[i] = Quaternion(axis.x, axis.y, axis.z, cosHalf) * w;
    }
  } else {
    for (size_t i = 0; i < count; ++i) normals[i] = B.Normal + times[i] * (A.Normal - B.Normal);
  }
  Quaternion* rotations = branch.VerticesRotation.data() + base;
  float* speeds = branch.Speed.data() + base;
  float* scales = branch.VerticesScale.data() + base;
  for (size_t i = 0; i < count; ++i) {
    rotations[i] = Quaternion::LookRotation(tangents[i], normals[i]);
    speeds[i] = speedB + times[i] * (speedA - speedB);
    scales[i] = scaleB + times[i] * (scaleA - scaleB);
  }
  float* distances = branch.VerticesDistance.data() + base;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = base + i;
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
  branch->Length = 0;

  const Vector3 reference = ReferenceDirection(data);
  // Later segments start at sample 1 so a node's vertex is not repeated.
  const std::size_t n = branch->Nodes.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Node* b = branch->Nodes[i].get();
    Node* a = branch->Nodes[i + 1].get();
    if (a && b) CubicBezier(data, *branch, *a, *b, i == 0 ? 0 : 1, reference);
  }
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
      if (drop(node->Point.get(), hit) && proj.Projection_Normals == Switch::On)
        node->Normal = hit.normal;
      if (proj.HandlesProjection != Switch::On) continue;
      switch (TypeOf(*node)) {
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
