// The dealing generator: the reference PCG output, reproducibility by seed, and an unbiased range.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/level/LevelRandom.h"

namespace {

TEST(LevelRandom, MatchesTheReferenceGeneratorOutput) {
  // First outputs of the reference 32-bit PCG (XSH-RR) seeded with state 42 on stream 54.
  LevelRandom random(42, 54);
  const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (std::uint32_t value : expected) EXPECT_EQ(random.Next(), value);
}

TEST(LevelRandom, SameSeedSameSequenceAndSeedsDiffer) {
  auto deal = [](std::uint64_t seed) {
    LevelRandom random(seed);
    std::vector<int> out;
    for (int i = 0; i < 32; ++i) out.push_back(random.Range(0, 16));
    return out;
  };
  EXPECT_EQ(deal(4), deal(4));
  EXPECT_NE(deal(4), deal(5));
  // Reseeding restarts the sequence.
  LevelRandom random(7);
  std::uint32_t first = random.Next();
  random.Next();
  random.Seed(7);
  EXPECT_EQ(random.Next(), first);
}

TEST(LevelRandom, RangeStaysInBoundsAndHandlesDegenerateRanges) {
  LevelRandom random(1);
  for (int i = 0; i < 1000; ++i) {
    int r = random.Range(-3, 3);
    ASSERT_GE(r, -3);
    ASSERT_LE(r, 3);
  }
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(0, -1), 0);  // an empty glyph set: nothing to draw from
  EXPECT_EQ(random.Range(0u), 0u);
  // The full 32-bit range cannot overflow the span.
  for (int i = 0; i < 100; ++i) (void)random.Range(INT32_MIN, INT32_MAX);
}

TEST(LevelRandom, RangeIsUniform) {
  // Chi-square over 7 buckets (6 degrees of freedom; 22.46 is the 0.1 % critical value).
  LevelRandom random(2024);
  constexpr int kBuckets = 7, kDraws = 70000;
  std::array<int, kBuckets> counts{};
  for (int i = 0; i < kDraws; ++i) counts[static_cast<size_t>(random.Range(0, kBuckets - 1))]++;
  double expected = static_cast<double>(kDraws) / kBuckets, chi2 = 0;
  for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
  EXPECT_LT(chi2, 22.46);
}

TEST(LevelRandom, RangeRejectsTheBiasOfAPlainModulo) {
  // For n = 3 * 2^30 a plain `next % n` maps two outputs onto each value below 2^30 and one onto
  // the others, so half the draws would land below 2^30 instead of a third.
  LevelRandom random(99);
  constexpr std::uint32_t n = 3u << 30;
  int low = 0;
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i)
    if (random.Range(n) < (1u << 30)) ++low;
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.02);
}

}  // namespace
