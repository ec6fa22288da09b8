// Building meshes along branches: a 16-segment tube rebuilt along a 100-node branch (about
// 32,000 vertices, what every resampling of such a spline costs), and the ear-clipped cap of a
// 2,000-sample convex outline.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "spline_meshes/Extrude.h"
#include "spline_meshes/TubeMesh.h"
#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"
#include "splines/SplineCreationClass.h"

namespace {

using engine::Vector3;
using Tarnwick::BendaraAPI;

// A spline object with a mesh component of type T (its holder made as the library makes it).
template <class T> struct Shape {
  Shape() {
    engine::Runtime::Instance().Reset();
    engine::SceneManager::CreateScene("bench");
    spline = engine::GameObject::Create("Track")->AddComponent<Tarnwick::Bendara>();
    data = &spline->BendaraData;
    engine::GameObject* holder = BendaraAPI::AddMeshHolder(*data, "MeshHolder");
    mesh = spline->gameObject()->template AddComponent<T>();
    mesh->MeshHolder = holder;
    mesh->Mesh = holder->GetComponent<engine::MeshFilter>();
    mesh->MeshRenderer = holder->GetComponent<engine::MeshRenderer>();
  }
  ~Shape() { engine::Runtime::Instance().Reset(); }
  Tarnwick::Bendara* spline;
  Tarnwick::BendaraData* data;
  T* mesh;
};

void BM_TubeRebuild100Nodes16Segments(benchmark::State& state) {
  Shape<Tarnwick::TubeMesh> s;
  s.mesh->SetEnabled(false);  // built here, not by every node added
  const int key = BendaraAPI::Branch_Create(*s.data);
  for (int i = 0; i < 100; ++i) {
    const float a = i * 0.35f;
    BendaraAPI::Branch_Add_Node_End(
        *s.data, key,
        BendaraAPI::Node_Create(*s.data,
                                {10 * std::cos(a) + i, 0.5f * std::sin(3 * a), 10 * std::sin(a)},
                                Tarnwick::SpaceType::World));
  }
  s.mesh->Segments = 16;
  for (auto _ : state) {
    s.mesh->DrawMesh_Branches();
    benchmark::DoNotOptimize(s.mesh->Mesh->sharedMesh());
  }
  state.counters["vertices"] = s.mesh->Mesh->sharedMesh()->vertexCount();
}
BENCHMARK(BM_TubeRebuild100Nodes16Segments)->Unit(benchmark::kMicrosecond);

void BM_CapOf2000SampleConvexOutline(benchmark::State& state) {
  Shape<Tarnwick::Extrude> s;
  // A circle, clockwise seen from above (the winding the cap is cut for).
  Tarnwick::Branch outline;
  const int n = 2000;
  for (int i = 0; i < n; ++i) {
    const float a = -6.2831853f * static_cast<float>(i) / n;
    outline.Vertices.push_back({20 * std::cos(a), 0, 20 * std::sin(a)});
  }
  for (auto _ : state) {
    engine::Mesh* cap = s.mesh->CapOnly(outline);
    benchmark::DoNotOptimize(cap);
  }
  state.counters["triangles"] = static_cast<double>(s.mesh->DownCapMesh->triangles().size() / 3);
}
BENCHMARK(BM_CapOf2000SampleConvexOutline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
