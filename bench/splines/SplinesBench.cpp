// Sampling speed: a 100-node branch at smoothness 20 resampled from scratch, and resampled after
// one node moved (what an editing drag costs per frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"
#include "splines/SplineCreationClass.h"

namespace {

using Tarnwick::BendaraAPI;
using Tarnwick::SplineCreationClass;

// Shared fixture: each benchmark builds its own Track outside the timed loop. The runtime is reset
// before building and again on destruction, so nothing from one run carries into the next. The raw
// pointers refer to scene data and are used only while the Track lives.
struct Track {
  Track() {
    engine::Runtime::Instance().Reset();
    engine::SceneManager::CreateScene("bench");
    spline = engine::GameObject::Create("Track")->AddComponent<Tarnwick::Bendara>();
    data = &spline->BendaraData;
    key = BendaraAPI::Branch_Create(*data);
    for (int i = 0; i < 100; ++i) {
      float a = i * 0.35f;
      // The angle grows 0.35 radians a node, about 18 nodes a turn, while x also drifts by 1 per
      // node, so the loops do not retrace each other.
      auto n = BendaraAPI::Node_Create(
          *data, {10 * std::cos(a) + i, 0.5f * std::sin(3 * a), 10 * std::sin(a)},
          Tarnwick::SpaceType::World);
      BendaraAPI::Branch_Add_Node_End(*data, key, n);
    }
  }
  ~Track() { engine::Runtime::Instance().Reset(); }
  Tarnwick::Bendara* spline;
  Tarnwick::BendaraData* data;
  int key;
};

void BM_SampleBranch100Nodes(benchmark::State& state) {
  Track t;
  std::size_t vertices = 0;
  for (auto _ : state) {
    SplineCreationClass::UpdateBranch(*t.data, t.key);
    // Summed over all iterations for the rate counter; the plain "vertices" counter below is the
    // size of one result.
    vertices += t.data->DictBranches.at(t.key).Vertices.size();
  }
  state.counters["vertices/s"] =
      benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsRate);
  state.counters["vertices"] = static_cast<double>(t.data->DictBranches.at(t.key).Vertices.size());
}
BENCHMARK(BM_SampleBranch100Nodes);

void BM_ResampleAfterMovingOneNode(benchmark::State& state) {
  Track t;
  auto node = t.data->DictBranches.at(t.key).Nodes[50];
  // Copied once, so each offset is measured from the starting position and does not accumulate.
  const engine::Vector3 base = node->Point->position();
  float y = 0;
  for (auto _ : state) {
    // A sawtooth: y climbs by 0.01 until it passes 1, then returns to 0, so every iteration really
    // moves the node.
    y = y > 1 ? 0 : y + 0.01f;
    BendaraAPI::Node_Set_Position(*t.data, node, base + engine::Vector3{0, y, 0},
                                  Tarnwick::SpaceType::World, true);
  }
  state.counters["resamples/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResampleAfterMovingOneNode);

}  // namespace
