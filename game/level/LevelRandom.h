#pragma once
// The generator that deals a level's glyphs: a 32-bit PCG (XSH-RR output on a 64-bit linear
// congruential state). Seeded with the level number, a level deals the same sequence on every
// machine and every build, which rand() and the standard distributions don't promise.
//
// Range reduction is unbiased: Range(n) rejects the lowest (2^32 mod n) outputs, so the
// remaining count of outputs is a multiple of n and `r % n` hits every value equally often.
// Depends on: nothing.
#include <cstdint>

class LevelRandom {
 public:
  // (stream << 1) | 1 is the increment of the reference generator's default stream.
  static constexpr std::uint64_t kDefaultStream = 1442695040888963407ULL >> 1;

  LevelRandom() { Seed(0); }
  explicit LevelRandom(std::uint64_t seed, std::uint64_t stream = kDefaultStream) {
    Seed(seed, stream);
  }

  // The generator the ball chain deals from. A run that never seeds it still deals a fixed
  // sequence (seed 0), which keeps headless runs reproducible.
  static LevelRandom& Shared();

  // `stream` picks one of 2^63 independent sequences; the game always uses the default one.
  void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);
  // The next 32 uniformly distributed bits.
  std::uint32_t Next();
  // Uniform in [0, n); 0 when n <= 1.
  std::uint32_t Range(std::uint32_t n);
  // Uniform in [minInclusive, maxInclusive]; minInclusive when the range is empty.
  int Range(int minInclusive, int maxInclusive);

 private:
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1442695040888963407ULL;  // always odd: full period
};
