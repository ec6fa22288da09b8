#pragma once
// The generator behind the random choices of followers and trains at forks. One generator for
// the program, seeded from the system at start-up; tests and tools seed it to get the same
// choices every run. xoshiro128** (32-bit output, 128-bit state filled by splitmix64 from the
// seed); ranges by Lemire's multiply-and-reject, so every value of [0, n) is equally likely.
// Depends on: nothing.
#include <cstdint>

namespace Tarnwick {

class SplineRandom {
 public:
  static void Seed(std::uint64_t seed);
  // The seed last given (or drawn at start-up), to reproduce a run.
  static std::uint64_t CurrentSeed();
  static std::uint32_t Next();
  // Uniform in [0, n); 0 when n <= 1.
  static int Range(int n);
};

}  // namespace Tarnwick
