#include "game/level/LevelRandom.h"

LevelRandom& LevelRandom::Shared() {
  static LevelRandom generator;
  return generator;
}

void LevelRandom::Seed(std::uint64_t seed, std::uint64_t stream) {
  // The reference PCG seeding: step once from zero, add the seed, step again, so small seeds
  // (level numbers) still start far apart.
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t LevelRandom::Next() {
  std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t LevelRandom::Range(std::uint32_t n) {
  if (n <= 1) return 0;
  // 2^32 mod n, computed in 32 bits: (2^32 - n) mod n.
  std::uint32_t threshold = (0u - n) % n;
  for (;;) {
    std::uint32_t r = Next();
    if (r >= threshold) return r % n;
  }
}

int LevelRandom::Range(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  auto span =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive + 1);
  // span is 0 only for the full 32-bit range, where every output is already uniform.
  std::uint32_t offset = span == 0 ? Next() : Range(span);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + offset);
}
