// Bending a base layout of 1,000,000 vertices onto a 2,000-sample branch with each back-end, in
// million vertices per second beside a memory copy of the same bytes in the same run (12 bytes
// read and 12 written per vertex): "of_memcpy" is the bend's share of what that copy rate
// allows. The job rows time the bending alone (arrays ready); the back-end rows time the whole
// call a rebuild makes (arrays filled, GPU transfers, the mesh's positions replaced).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/gpu/ComputeDevice.h"
#include "engine/jobs/JobSystem.h"
#include "engine/scene/SceneFile.h"
#include "game/GameComponents.h"
#include "spline_meshes/DeformedMesh.h"
#include "spline_meshes/InGameUI.h"
#include "spline_meshes/SMDAPI.h"
#include "splines/Bendara.h"
#include "splines/SplineComponents.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Tarnwick::Processing;

constexpr int kVertices = 1000000;
constexpr int kSamples = 2000;

struct World {
  World() {
    engine::Runtime::Instance().Reset();
    engine::SceneManager::CreateScene("bench");
    auto* spline = engine::GameObject::Create("Track")->AddComponent<Tarnwick::Bendara>();
    Tarnwick::Branch b;
    // A wide, rolling curve sampled every half unit.
    float d = 0;
    Vector3 prev;
    for (int k = 0; k < kSamples; ++k) {
      const float a = 0.002f * k;
      const Vector3 p{40 * std::sin(a * 3), 2 * std::sin(a * 11), 0.5f * k};
      if (k) d += Vector3::Distance(p, prev);
      prev = p;
      b.Vertices.push_back(p);
      b.VerticesDistance.push_back(d);
      b.VerticesRotation.push_back(Quaternion::Euler(5 * std::sin(a * 7), 30 * std::cos(a * 3), 0));
      b.VerticesScale.push_back(1);
    }
    b.Length = d;
    length = d;
    spline->BendaraData.DictBranches.Add(0, std::move(b));
    deformer = Tarnwick::SMDAPI::Add_DeformMesh(spline->BendaraData);
    // Rails: copies of a 2,000-vertex profile every 10 units, as a layout would hold them.
    setup = std::make_shared<Tarnwick::TemplateMesh>();
    setup->_DeformationType = Tarnwick::DeformationType::Deformation;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-0.5f, 0.5f), along(0, 10);
    std::vector<Vector3> base(kVertices);
    for (int i = 0; i < kVertices; ++i) {
      const float copy = static_cast<float>(i / 2000) * 10.0f;
      base[static_cast<size_t>(i)] = {across(rng), across(rng),
                                      std::fmod(copy, length) + along(rng)};
    }
    setup->BaseMeshData.Vertices = base;
    setup->Template_DeformedMesh.GetOrCreate("rails").SetVertices(base);
  }
  ~World() { engine::Runtime::Instance().Reset(); }
  float length = 0;
  Tarnwick::DeformedMesh* deformer = nullptr;
  Tarnwick::TemplateMeshPtr setup;
};

World& TheWorld() {
  static World world;
  return world;
}

// Vertices per second a copy of the layout's bytes reaches, on one thread or on all.
double MemcpyVerticesPerSecond(bool parallel) {
  const std::vector<Vector3>& src = TheWorld().setup->BaseMeshData.Vertices;
  std::vector<Vector3> dst(src.size());
  double best = 0;
  for (int round = 0; round < 10; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    if (parallel) {
      engine::JobSystem::ParallelFor(kVertices, kVertices / engine::JobSystem::workerCount(),
                                     [&](int b, int e) {
                                       std::memcpy(dst.data() + b, src.data() + b,
                                                   static_cast<size_t>(e - b) * sizeof(Vector3));
                                     });
    } else {
      std::memcpy(dst.data(), src.data(), src.size() * sizeof(Vector3));
    }
    benchmark::DoNotOptimize(dst.data());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::max(best, kVertices / s);
  }
  return best;
}

void Report(benchmark::State& state, bool parallelCopy) {
  const double copy = MemcpyVerticesPerSecond(parallelCopy);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kVertices);
  state.counters["Mvert/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kVertices / 1e6, benchmark::Counter::kIsRate);
  state.counters["memcpy_Mvert/s"] = copy / 1e6;
  state.counters["memcpy_GB/s"] = copy * 24 / 1e9;
}

// Fills of_memcpy once the rate is known: benchmark computes rates after the loop.
void Ratio(benchmark::State& state, double seconds) {
  const double rate = static_cast<double>(state.iterations()) * kVertices / seconds;
  state.counters["of_memcpy"] = rate / (state.counters["memcpy_Mvert/s"].value * 1e6);
}

template <class Run> void Timed(benchmark::State& state, bool parallelCopy, Run run) {
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    run();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Report(state, parallelCopy);
  Ratio(state, seconds);
}

// The job over arrays made once: the bending alone.
struct Arrays {
  Arrays() {
    World& w = TheWorld();
    const Tarnwick::Branch& b = w.deformer->BendaraData()->DictBranches.at(0);
    for (size_t k = 0; k < b.Vertices.size(); ++k)
      spline.push_back(
          {b.Vertices[k], b.VerticesRotation[k], b.VerticesDistance[k], b.VerticesScale[k]});
    for (const Vector3& v : w.setup->BaseMeshData.Vertices) inputs.push_back({v});
    output.resize(inputs.size());
    job.outputVertices = output;
    job.inputs = inputs;
    job.splineData = spline;
    job.Prepare();
  }
  std::vector<Tarnwick::SplineData> spline;
  std::vector<Tarnwick::InputIjob> inputs;
  std::vector<Vector3> output;
  Tarnwick::MeshDeformationJob job;
};

void BM_Job_SingleThread(benchmark::State& state) {
  static Arrays a;
  Timed(state, false, [] { a.job.ExecuteRange(0, kVertices); });
}
BENCHMARK(BM_Job_SingleThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Job_WorkerThreads(benchmark::State& state) {
  static Arrays a;
  Timed(state, true, [] {
    engine::JobSystem::ParallelFor(kVertices, kVertices / engine::JobSystem::workerCount(),
                                   [](int b, int e) { a.job.ExecuteRange(b, e); });
  });
  state.counters["workers"] = engine::JobSystem::workerCount();
}
BENCHMARK(BM_Job_WorkerThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BackEnd(benchmark::State& state, Processing p) {
  World& w = TheWorld();
  if (p == Processing::GPU && !engine::ComputeDevice::supportsComputeShaders()) {
    state.SkipWithError("no compute programs here");
    return;
  }
  Timed(state, p == Processing::CPUMultiThreaded, [&] {
    w.deformer->_Processing = p;
    benchmark::DoNotOptimize(w.deformer->Update_TemplateMesh_Deformation(*w.setup, 0));
  });
}
void BM_CPUSingleThreaded(benchmark::State& s) { BackEnd(s, Processing::CPUSingleThreaded); }
void BM_CPUMultiThreaded(benchmark::State& s) { BackEnd(s, Processing::CPUMultiThreaded); }
void BM_GPU(benchmark::State& s) {
  BackEnd(s, Processing::GPU);
  s.SetLabel(engine::ComputeDevice::graphicsDeviceName());
}
BENCHMARK(BM_CPUSingleThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CPUMultiThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GPU)->Unit(benchmark::kMillisecond)->UseRealTime();

// The benchmark screen's "Processing time" on the MeshBench scene (the forked track of
// SMDAPIExample re-projected onto the terrain and rebuilt), per drop-down choice.
void BM_MeshBenchScreen(benchmark::State& state) {
  engine::Runtime::Instance().Reset();
  RegisterGameTypes();
  engine::FileError error;
  if (!engine::SceneManager::LoadSceneNow("scenes/MeshBench.json", &error)) {
    state.SkipWithError(error.ToString().c_str());
    return;
  }
  engine::Runtime::Instance().Step(1.0f / 60.0f);
  auto* screen = engine::FindObjectOfType<Tarnwick::InGameUI>();
  if (!screen || !screen->ProcessingDropDown) {
    state.SkipWithError("the scene has no benchmark screen");
    return;
  }
  screen->ProcessingDropDown->SetValueWithoutNotify(static_cast<int>(state.range(0)));
  double ms = 0;
  for (auto _ : state) {
    screen->Changed();
    ms += screen->processingMilliseconds();
  }
  state.counters["processing_ms"] = ms / static_cast<double>(state.iterations());
  state.SetLabel(screen->DeviceName
                     ? screen->DeviceName->text().substr(0, screen->DeviceName->text().find('\n'))
                     : std::string());
  engine::Runtime::Instance().Reset();
}
BENCHMARK(BM_MeshBenchScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
