// Placing things along branches: the distance query on a 2,000-sample branch, at distances
// spread over the whole branch so that the search cannot lean on a cached segment.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "splines/DistanceDataClass.h"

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

}  // namespace
