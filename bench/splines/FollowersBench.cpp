// Placing things along branches: the distance query on a 2,000-sample branch, at distances
// spread over the whole branch so that the search cannot lean on a cached segment; and a frame
// of 10,000 automatic followers on the forked network of the APITest sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "splines/DistanceDataClass.h"
#include "splines/SimpleFollowersClass.h"
#include "splines/SplineRandom.h"
#include "splines/samples/APITest.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A winding branch of `samples` vertices with uneven spacing, as sampling makes them.
Tarnwick::Branch WindingBranch(int samples) {
  Tarnwick::Branch b;
  float length = 0;
  for (int i = 0; i < samples; ++i) {
    const float a = i * 0.01f;
    const Vector3 p{40 * std::cos(a) + 0.1f * i, 2 * std::sin(5 * a), 40 * std::sin(a)};
    if (i > 0) length += (p - b.Vertices.back()).magnitude();
    b.Vertices.push_back(p);
    b.VerticesDistance.push_back(length);
    b.VerticesRotation.push_back(Quaternion::Euler(0, a * 57.3f, 0));
  }
  b.Length = length;
  return b;
}

void BM_DataExtraction2000Samples(benchmark::State& state) {
  const Tarnwick::Branch branch = WindingBranch(2000);
  // A fixed scatter of distances, golden-ratio spaced, including a little before and past the ends.
  std::vector<float> queries(4096);
  for (std::size_t i = 0; i < queries.size(); ++i)
    queries[i] = (std::fmod(i * 0.618034f, 1.0f) * 1.02f - 0.01f) * branch.Length;
  std::size_t k = 0;
  for (auto _ : state) {
    Tarnwick::DistanceData d = Tarnwick::DistanceDataClass::DataExtraction(branch, queries[k]);
    benchmark::DoNotOptimize(d);
    k = (k + 1) & (queries.size() - 1);
  }
  state.counters["queries/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DataExtraction2000Samples);

// 10,000 followers spread over the network's branches, each moving its own object, stepped
// one 1/60 s frame per iteration (forks, turn-backs and placement included).
void BM_TenThousandFollowersOneFrame(benchmark::State& state) {
  engine::Runtime::Instance().Reset();
  engine::SceneManager::CreateScene("bench");
  auto* sample = engine::GameObject::Create("Sample")->AddComponent<Tarnwick::APITest>();
  engine::Runtime::Instance().Step(1.0f / 60);  // builds the network
  Tarnwick::BendaraData& net = *sample->Network();
  auto* followers = net.Bendara->gameObject()->AddComponent<Tarnwick::SimpleFollowersClass>();
  followers->BendaraData = net.Bendara;
  Tarnwick::SplineRandom::Seed(1);
  const std::vector<int> keys = net.DictBranches.Keys();
  for (int i = 0; i < 10000; ++i) {
    auto f = std::make_shared<Tarnwick::Follower>();
    f->_BranchKey = keys[i % keys.size()];
    f->Distance = std::fmod(i * 0.37f, net.DictBranches.at(f->_BranchKey).Length);
    f->Speed = 5 + (i % 7);
    f->FollowerGO = engine::GameObject::Create("Follower");
    followers->Followers.push_back(f);
  }
  for (auto _ : state) followers->FollowAll(1.0f / 60);
  state.counters["followers"] = 10000;
  engine::Runtime::Instance().Reset();
}
BENCHMARK(BM_TenThousandFollowersOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
