/*
 * Tests the assignment solver, which picks one column for each row of a square cost matrix so that
 * the total is smallest. Small worked matrices pin down which of several equally cheap answers is
 * returned and when there is none. Random matrices are then compared with the best total over all
 * permutations, using one scratch object throughout.
 */
#include "glyphs/HungarianMethod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

#include "glyphs/MatchingMethod.h"

namespace {

using Orvane::GlyphRecognition::Array2D;
using Orvane::GlyphRecognition::MatchingMethod;

// Takes both dimensions from the number of rows, so each row must hold at least that many values.
Array2D<float> Matrix(const std::vector<std::vector<float>>& rows) {
  Array2D<float> m(static_cast<int>(rows.size()), static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows.size(); ++j)
      m(static_cast<int>(i), static_cast<int>(j)) = rows[i][j];
  return m;
}

TEST(HungarianMethod, WorkedMatricesAndTheirTieBreaks) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* why;
    std::vector<std::vector<float>> m;
    std::optional<std::vector<int>> want;
  };
  // In a result, entry i is the column given to row i. In the first 3 x 3 case rows 0 and 1 both
  // want column 1, and 1 + 2 + 2 = 5 is the best total. In the second, {2, 1, 0} and {0, 2, 1}
  // both cost 3, so only the tie-break decides.
  const Case cases[] = {
      {"1 x 1", {{3}}, std::vector<int>{0}},
      {"diagonal is cheaper", {{1, 2}, {2, 1}}, std::vector<int>{0, 1}},
      {"anti-diagonal is cheaper", {{2, 1}, {1, 2}}, std::vector<int>{1, 0}},
      {"all equal: lower indices first", {{1, 1}, {1, 1}}, std::vector<int>{0, 1}},
      {"3 x 3 needing augmenting paths (total 5)",
       {{4, 1, 3}, {2, 0, 5}, {3, 2, 2}},
       std::vector<int>{1, 0, 2}},
      {"equal slacks: the lowest column joins the tree first",
       {{0, 2, 0}, {3, 1, 1}, {2, 2, 3}},
       std::vector<int>{2, 1, 0}},
      {"all not a number: infeasible", {{nan, nan}, {nan, nan}}, std::nullopt},
      {"a not-a-number cell is avoided", {{nan, 1}, {1, 5}}, std::vector<int>{1, 0}},
      {"a row without a usable cell", {{1, 2}, {nan, nan}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(MatchingMethod::HungarianMethod(Matrix(c.m)), c.want);
  }
  // No rows need no columns: the answer is an empty assignment, not an infeasible one.
  EXPECT_EQ(MatchingMethod::HungarianMethod(Array2D<float>()), std::vector<int>{});
}

// Against brute force on random matrices: small integer costs make ties common, which is where
// potentials and slack bookkeeping go wrong.
TEST(HungarianMethod, FindsTheMinimumTotalOnRandomMatrices) {
  std::mt19937 rng(7);
  Orvane::GlyphRecognition::HungarianScratch scratch;  // reused: must not leak state between calls
  // Sizes run from 1 to 6, so brute force tries at most 720 permutations. Odd trials add 0, 0.25
  // or 0.5 to the whole numbers, and floats hold such sums exactly.
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 1 + trial % 6;
    Array2D<float> m(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        m(i, j) = static_cast<float>(rng() % 5) + (trial % 2 ? 0.25f * (rng() % 3) : 0.0f);
    std::vector<int> perm(static_cast<std::size_t>(n));
    // The enumeration below reaches all permutations only if it starts from the sorted one.
    std::iota(perm.begin(), perm.end(), 0);
    float best = std::numeric_limits<float>::infinity();
    do {
      float t = 0;
      for (int i = 0; i < n; ++i) t += m(i, perm[static_cast<std::size_t>(i)]);
      best = std::min(best, t);
    } while (std::next_permutation(perm.begin(), perm.end()));

    auto got = Orvane::GlyphRecognition::HungarianAssign(m, scratch);
    ASSERT_TRUE(got.has_value()) << "trial " << trial;
    std::vector<int> cols = *got;
    // Sorted, the columns must read 0 to n - 1. Without this check, a cheap column used twice
    // could pass on its total alone.
    std::sort(cols.begin(), cols.end());
    for (int j = 0; j < n; ++j)
      ASSERT_EQ(cols[static_cast<std::size_t>(j)], j) << "not a permutation, trial " << trial;
    // Totals are compared, not assignments, because with ties several assignments can be the
    // cheapest.
    float total = 0;
    for (int i = 0; i < n; ++i) total += m(i, (*got)[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(total, best) << "trial " << trial;
  }
}

}  // namespace
