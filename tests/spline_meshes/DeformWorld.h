#pragma once
// Fixture for deformed meshes: a headless scene with a spline object carrying a DeformedMesh,
// branches whose samples are set directly (no nodes), template objects with small meshes, and a
// literal reference of the vertex mapping (the scan from the last segment down) to check the
// back-ends against.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "spline_meshes/DeformedMesh.h"
#include "spline_meshes/SMDAPI.h"
#include "splines/Bendara.h"
#include "splines/DistanceDataClass.h"
#include "tests/engine/HeadlessWorld.h"

class DeformWorld : public HeadlessWorld {
 protected:
  using Vector3 = engine::Vector3;
  using Quaternion = engine::Quaternion;
  using Branch = Tarnwick::Branch;
  using TemplateMesh = Tarnwick::TemplateMesh;
  using MeshTrim = Tarnwick::MeshTrim;
  using Processing = Tarnwick::Processing;

  void SetUp() override {
    HeadlessWorld::SetUp();
    track = Create("Track");
    spline = track->AddComponent<Tarnwick::Bendara>();
    data = &spline->BendaraData;
  }
  // The component, added once the branches exist (it adopts them at creation).
  Tarnwick::DeformedMesh& Deformer() {
    if (!deformer) deformer = Tarnwick::SMDAPI::Add_DeformMesh(*data);
    return *deformer;
  }

  // A branch with these samples (unit scales and identity rotations unless given).
  Branch& SetBranch(int key, const std::vector<Vector3>& points, std::vector<float> distances = {},
                    std::vector<Quaternion> rotations = {}, std::vector<float> scales = {}) {
    if (!data->DictBranches.ContainsKey(key)) data->DictBranches.Add(key, Branch{});
    Branch& b = data->DictBranches.at(key);
    b.Vertices = points;
    if (distances.empty()) {
      float d = 0;
      for (size_t i = 0; i < points.size(); ++i) {
        if (i) d += Vector3::Distance(points[i], points[i - 1]);
        distances.push_back(d);
      }
    }
    rotations.resize(points.size(), Quaternion::identity());
    scales.resize(points.size(), 1.0f);
    b.VerticesDistance = distances;
    b.VerticesRotation = rotations;
    b.VerticesScale = scales;
    b.Length = distances.empty() ? 0.0f : distances.back();
    return b;
  }

  // A template object whose mesh is one triangle (0,0,0), (1,0,0), (0,1,0), or `mesh`.
  GameObject* MakeTemplate(const std::string& name, std::shared_ptr<engine::Mesh> mesh = nullptr) {
    if (!mesh) {
      mesh = std::make_shared<engine::Mesh>(name);
      mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
      mesh->SetTriangles({0, 1, 2});
      mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}});
    }
    meshes.push_back(mesh);
    GameObject* go = Create(name);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.get());
    go->AddComponent<engine::MeshRenderer>();
    return go;
  }

  // A setup whose base layout is exactly `base` (its output mesh starts as that layout).
  std::shared_ptr<TemplateMesh> BaseLayout(const std::vector<Vector3>& base, MeshTrim trim) {
    auto t = std::make_shared<TemplateMesh>();
    t->_DeformationType = Tarnwick::DeformationType::Deformation;
    t->_MeshTrim = trim;
    t->BaseMeshData.Vertices = base;
    t->Template_DeformedMesh.GetOrCreate("layout").SetVertices(base);
    return t;
  }
  // The setup's bent positions with one back-end.
  std::vector<Vector3> Bend(TemplateMesh& t, int key, Processing p) {
    Deformer()._Processing = p;
    engine::Mesh* m = Deformer().Update_TemplateMesh_Deformation(t, key);
    EXPECT_EQ(Deformer()._Processing, p) << "the back-end gave up";
    return m ? m->vertices() : std::vector<Vector3>{};
  }

  // The mapping read literally: a scan from the last segment down, then the blend.
  static Vector3 Reference(const Branch& b, Vector3 v, MeshTrim trim) {
    const int n = static_cast<int>(b.Vertices.size());
    const float L = b.VerticesDistance.back();
    float e = 0;
    if (v.z < 0 && (trim == MeshTrim::None || trim == MeshTrim::Left)) e = v.z;
    if (v.z > L && (trim == MeshTrim::None || trim == MeshTrim::Right)) e = v.z - L;
    int j = 0;
    for (int k = n - 2; k >= 0; --k)
      if (v.z >= b.VerticesDistance[k]) {
        j = k;
        break;
      }
    const float d0 = b.VerticesDistance[j], d1 = b.VerticesDistance[j + 1];
    float t = d0 == d1 ? 0.0f : std::clamp((v.z - d0) / (d1 - d0), 0.0f, 1.0f);
    Vector3 p = b.Vertices[j] + (b.Vertices[j + 1] - b.Vertices[j]) * t;
    Quaternion q0 = b.VerticesRotation[j], q1 = b.VerticesRotation[j + 1];
    if (Quaternion::Dot(q0, q1) < 0) q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
    Quaternion q{q0.x + (q1.x - q0.x) * t, q0.y + (q1.y - q0.y) * t, q0.z + (q1.z - q0.z) * t,
                 q0.w + (q1.w - q0.w) * t};
    const float s = b.VerticesScale[j];
    return p + q.normalized() * Vector3{v.x * s, v.y * s, e * s};
  }

  // The main-thread loop as the library's distance query gives it, vertex by vertex.
  static Vector3 ThroughDistanceQuery(const Branch& b, Vector3 v, MeshTrim trim) {
    const float L = b.VerticesDistance.back();
    float e = 0;
    if (v.z < 0 && (trim == MeshTrim::None || trim == MeshTrim::Left)) e = v.z;
    if (v.z > L && (trim == MeshTrim::None || trim == MeshTrim::Right)) e = v.z - L;
    const Tarnwick::DistanceData at = Tarnwick::DistanceDataClass::DataExtraction(b, v.z);
    const float s = b.VerticesScale[at.Index];
    return at.Position + at.Rotation * Vector3{v.x * s, v.y * s, e * s};
  }

  // A winding branch of n samples with turning, tilting rotations, varied scales and some
  // zero-length segments.
  Branch& RandomBranch(int key, int n, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<Vector3> points;
    std::vector<float> distances;
    std::vector<Quaternion> rotations;
    std::vector<float> scales;
    Vector3 p{u(rng) * 10, u(rng) * 10, u(rng) * 10};
    float d = 0;
    for (int i = 0; i < n; ++i) {
      if (i > 0 && (rng() % 17) != 0) {
        Vector3 step{u(rng), 0.3f * u(rng), 1.0f + u(rng) * 0.5f};
        p = p + step;
        d += step.magnitude();
      }
      points.push_back(p);
      distances.push_back(d);
      Quaternion q = Quaternion::Euler(u(rng) * 180, u(rng) * 180, u(rng) * 180);
      if (rng() % 2) q = {-q.x, -q.y, -q.z, -q.w};  // either sign of the same rotation
      rotations.push_back(q);
      scales.push_back(0.5f + (u(rng) + 1.0f));
    }
    return SetBranch(key, points, distances, rotations, scales);
  }
  // V vertices across the branch, with z from before the start to past the end.
  static std::vector<Vector3> RandomLayout(size_t count, float length, std::mt19937& rng) {
    std::uniform_real_distribution<float> across(-2.0f, 2.0f);
    std::uniform_real_distribution<float> along(-0.1f * length - 1, 1.1f * length + 1);
    std::vector<Vector3> v(count);
    for (auto& p : v) p = {across(rng), across(rng), along(rng)};
    return v;
  }

  GameObject* track = nullptr;
  Tarnwick::Bendara* spline = nullptr;
  Tarnwick::BendaraData* data = nullptr;
  Tarnwick::DeformedMesh* deformer = nullptr;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}
