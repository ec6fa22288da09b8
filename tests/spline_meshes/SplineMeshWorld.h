#pragma once
// Test fixture for the spline meshes: a spline object ("Track") with its Bendara and a mesh
// holder, branches given sample by sample, and a helper that puts a mesh component on the track.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"
#include "tests/engine/HeadlessWorld.h"

class SplineMeshWorld : public HeadlessWorld {
 protected:
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  void SetUp() override {
    HeadlessWorld::SetUp();
    track = Create("Track");
    spline = track->AddComponent<Tarnwick::Bendara>();
    data = &spline->BendaraData;
  }

  // Builds `component` with `good` in `field`, then twice with `bad`: the warnings of the two
  // bad builds (the good build in between makes the next bad value be told again).
  template <class T>
  std::vector<std::string> WarningsOfBadValue(T& component, int T::*field, int good, int bad) {
    std::vector<std::string> warnings;
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, const std::string& m) {
      if (level == engine::LogLevel::Warning) warnings.push_back(m);
    });
    component.*field = good;
    component.DrawMesh_Branches();
    warnings.clear();
    component.*field = bad;
    component.DrawMesh_Branches();
    component.DrawMesh_Branches();
    engine::Log::SetSink(previous);
    return warnings;
  }

  // The component on the track, with a holder made as the spline library makes one.
  template <class T> T* AddMesh() {
    engine::GameObject* holder = Tarnwick::BendaraAPI::AddMeshHolder(*data, "MeshHolder");
    T* mesh = track->AddComponent<T>();
    mesh->MeshHolder = holder;
    mesh->Mesh = holder->GetComponent<engine::MeshFilter>();
    mesh->MeshRenderer = holder->GetComponent<engine::MeshRenderer>();
    return mesh;
  }

  // A branch sampled at `points` with one tangent and normal for all, scale 1, distances along
  // the polyline; two nodes, so every mesh builds it.
  static Tarnwick::Branch Samples(const std::vector<Vector3>& points, Vector3 tangent = {0, 0, 1},
                                  Vector3 normal = {0, 1, 0}) {
    Tarnwick::Branch b;
    float d = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      if (i > 0) d += Vector3::Distance(points[i], points[i - 1]);
      b.Vertices.push_back(points[i]);
      b.Tangents.push_back(tangent);
      b.Normals.push_back(normal);
      b.VerticesScale.push_back(1);
      b.VerticesDistance.push_back(d);
    }
    b.Length = d;
    b.Nodes = {std::make_shared<Tarnwick::Node>(), std::make_shared<Tarnwick::Node>()};
    return b;
  }

  engine::GameObject* track = nullptr;
  Tarnwick::Bendara* spline = nullptr;
  Tarnwick::BendaraData* data = nullptr;
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const std::string& what,
                       float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}
inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, const std::string& what,
                       float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
}
