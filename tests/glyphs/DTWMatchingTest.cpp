// Dynamic time warping: SqrDistanceDTWMatchingMethod and SqrDTWMatchingMemoryCostMethod.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "GlyphTestUtil.h"
#include "glyphs/detail/DTWFill.h"

namespace {

using namespace glyph_test;
using Node = SqrDistanceDTWMatchingMethod::DTWNode;

// The arguments are the costs of coming from the previous row, the previous column and the
// diagonal. On equal costs the column step wins over the row step, and both win over the diagonal:
// (1, 1, 1) gives PrevJ and (1, 2, 1) gives PrevI. The choice decides which points are paired, so
// it matters even where the cost is the same.
TEST(DTW, NodePicksTheCheapestPredecessorWithSingleStepsWinningTies) {
  struct Case {
    float pi, pj, pij;
    DTWPrev prev;
    float cost;
  };
  const Case cases[] = {
      {1, 2, 3, DTWPrev::PrevI, 1},
      {2, 1, 3, DTWPrev::PrevJ, 1},
      {3, 2, 1, DTWPrev::PrevIJ, 1},
      {1, 1, 1, DTWPrev::PrevJ, 1},
      {1, 2, 1, DTWPrev::PrevI, 1},
      {2, 1, 1, DTWPrev::PrevJ, 1},
      {1.25f, 0.25f, 0.25f, DTWPrev::PrevJ, 0.25f},
  };
  for (const Case& c : cases) {
    const Node n(c.pi, c.pj, c.pij);
    EXPECT_EQ(n.prevNode, c.prev) << c.pi << " " << c.pj << " " << c.pij;
    // Adding a float to a node works on its cost, which is how the next cell builds on it.
    EXPECT_EQ(static_cast<float>(n + 1.0f), c.cost + 1.0f);
  }
}

class DTWFixture : public ::testing::Test {
 protected:
  // Works for either matching method. The strokes replace those of the last call, so one method
  // object can serve several comparisons.
  template <class M>
  std::optional<StrokeMatch> Compare(M& method, std::vector<Vector2> a, std::vector<Vector2> b) {
    method.srcStroke = MakeStroke(std::move(a));
    method.tgtStroke = MakeStroke(std::move(b));
    return method.GetStrokeMatch();
  }
  const std::vector<Vector2> two{{0, 0}, {1, 0}};
  const std::vector<Vector2> three{{0, 0}, {0.5f, 0}, {1, 0}};
};

// Rows are source points and columns target points; each cell holds its squared distance plus the
// cheapest predecessor. Direct cell (1, 1) is 0.25 + 0 from the diagonal. Cell (1, 2) adds 0 to a
// tie of 0.25 between column step and diagonal, so it records PrevJ. The inverse grid runs one
// stroke backwards against the other and so starts at distance 1.
TEST_F(DTWFixture, BuildFillsBothGridsWithTheirOwnDistances) {
  SqrDistanceDTWMatchingMethod dtw;
  dtw.srcStroke = MakeStroke(two);
  dtw.tgtStroke = MakeStroke(three);
  dtw.BuildDTW();
  ASSERT_EQ(dtw.directDTW.Rows(), 2);
  ASSERT_EQ(dtw.directDTW.Cols(), 3);
  const float direct[2][3] = {{0, 0.25f, 1.25f}, {1, 0.25f, 0.25f}};
  const float inverse[2][3] = {{1, 1.25f, 1.25f}, {1, 1.25f, 2.25f}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_FLOAT_EQ(dtw.directDTW(i, j).cost, direct[i][j]) << i << "," << j;
      EXPECT_FLOAT_EQ(dtw.inverseDTW(i, j).cost, inverse[i][j]) << i << "," << j;
    }
  EXPECT_EQ(dtw.directDTW(1, 2).prevNode, DTWPrev::PrevJ);
  EXPECT_EQ(dtw.directDTW(1, 1).prevNode, DTWPrev::PrevIJ);
  EXPECT_EQ(dtw.directDTW(0, 0).prevNode, DTWPrev::None);
}

// The path pairs (0, 0), (1, 1) and (1, 2), whose squared distances 0, 0.25 and 0 add up to 0.25.
// The direct grid wins, as the inverse one ends at 2.25. The memory method finds the same pairs
// and weight but a different cost.
TEST_F(DTWFixture, TwoPointsAgainstThreePoints) {
  SqrDistanceDTWMatchingMethod dtw;
  SqrDTWMatchingMemoryCostMethod mem(0.5f);
  struct Case {
    const char* why;
    StrokeToStrokeMatchingMethod* method;
    float cost;
  };
  const Case cases[] = {{"squared distance", &dtw, 0.25f},
                        {"memory cost at alpha 0.5", &mem, 0.3125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    c.method->srcStroke = MakeStroke(two);
    c.method->tgtStroke = MakeStroke(three);
    auto m = c.method->GetStrokeMatch();
    ASSERT_TRUE(m.has_value());
    EXPECT_FLOAT_EQ(m->cost, c.cost);
    EXPECT_EQ(m->weight, 3.0f);
    EXPECT_EQ(m->aIndices, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(m->bIndices, (std::vector<int>{0, 1, 2}));
  }
  EXPECT_TRUE(dtw.directDTW.Empty());  // scratch grids are cleared afterwards
  EXPECT_TRUE(dtw.inverseDTW.Empty());
}

TEST_F(DTWFixture, ReverseAndTiesUseTheInverseGrid) {
  SqrDistanceDTWMatchingMethod dtw;
  const auto pts = Polyline({{0, 0}, {1, 0}, {1, 1}});
  // A stroke drawn from the other end matches at no cost through the inverse grid, and the source
  // indices then run from last to first.
  auto rev = Compare(dtw, Reversed(pts), pts);
  ASSERT_TRUE(rev.has_value());
  EXPECT_EQ(rev->cost, 0.0f);
  EXPECT_EQ(rev->aIndices.front(), static_cast<int>(pts.size()) - 1);
  EXPECT_EQ(rev->aIndices.back(), 0);

  // Read either way this stroke is the same, so both grids end at 0. The descending indices show
  // that a tie goes to the inverse grid.
  const std::vector<Vector2> palindrome{{0, 0}, {1, 0}, {0, 0}};
  auto tie = Compare(dtw, palindrome, palindrome);
  ASSERT_TRUE(tie.has_value());
  EXPECT_EQ(tie->aIndices, (std::vector<int>{2, 1, 0}));

  // This shape is not its own reverse, so only the direct grid reaches 0. The weight equals the
  // point count because each point pairs with its twin.
  auto same = Compare(dtw, pts, pts);
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->cost, 0.0f);
  EXPECT_EQ(same->weight, static_cast<float>(pts.size()));
}

// At alpha 0 the memory term drops out, leaving the same path and, within rounding, the same cost
// as the plain method.
TEST_F(DTWFixture, MemoryCostAtAlphaZeroIsThePlainSum) {
  SqrDistanceDTWMatchingMethod dtw;
  SqrDTWMatchingMemoryCostMethod mem(0);
  const auto a = Polyline({{0, 0}, {1, 0.2f}, {0.7f, 1}}),
             b = Polyline({{0, 0.1f}, {1, 0}, {1, 1}}, 0.07f);
  auto d = Compare(dtw, a, b);
  auto m = Compare(mem, a, b);
  ASSERT_TRUE(d && m);
  EXPECT_NEAR(m->cost, d->cost, 1e-5f);
  EXPECT_EQ(m->aIndices, d->aIndices);
}

// BuildDTW fills the grids in a wavefront order, four or eight source rows at a time; every
// cell and every tie must come out as the textbook cell-by-cell order gives them. Grid points make
// ties common; a point that is not a number and huge coordinates check that those propagate the
// same way. Sizes cover partial strips and targets shorter than the wavefront.
TEST(DTW, EveryFillMatchesTheCellByCellOrderExactly) {
  for (int lanes : {1, 4, 8, 0}) {
    SCOPED_TRACE("lanes " + std::to_string(lanes));
    detail::SetDTWFillLanes(lanes);
    // The fixed seed is set again for each lane count, so all of them face the same 300 stroke
    // pairs.
    std::mt19937 rng(11);
    SqrDistanceDTWMatchingMethod dtw;  // reused: scratch must not leak between pairs
    Array2D<Node> refDirect, refInverse;
    for (int trial = 0; trial < 300; ++trial) {
      // Lengths run from 2 to 31, so many are not multiples of four or eight.
      const int n = 2 + static_cast<int>(rng() % 30), m = 2 + static_cast<int>(rng() % 30);
      auto randomStroke = [&](int count) {
        std::vector<Vector2> pts;
        for (int k = 0; k < count; ++k)
          pts.emplace_back(static_cast<float>(rng() % 4) * 0.5f,
                           static_cast<float>(rng() % 3) * 0.5f);
        return pts;
      };
      std::vector<Vector2> a = randomStroke(n), b = randomStroke(m);
      if (trial % 50 == 7) a[rng() % a.size()].x = std::nanf("");
      // Squaring a difference near 3e38 overflows a float to infinity. This happens in trials 9,
      // 59 and so on, apart from the not-a-number trials 7, 57 and so on.
      if (trial % 50 == 9) b[rng() % b.size()].y = 3e38f;
      dtw.srcStroke = MakeStroke(a);
      dtw.tgtStroke = MakeStroke(b);
      dtw.BuildDTW();
      detail::BuildDTWReference(*dtw.srcStroke, *dtw.tgtStroke, refDirect, refInverse);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
          const Node fast[2] = {dtw.directDTW(i, j), dtw.inverseDTW(i, j)};
          const Node ref[2] = {refDirect(i, j), refInverse(i, j)};
          for (int g = 0; g < 2; ++g) {
            // The bytes are compared because a cost that is not a number is unequal even to itself
            // under ==.
            ASSERT_EQ(std::memcmp(&fast[g].cost, &ref[g].cost, sizeof(float)), 0)
                << "trial " << trial << " grid " << g << " cell " << i << "," << j << ": "
                << fast[g].cost << " vs " << ref[g].cost;
            // Equal costs could hide a tie broken the other way, so the predecessor is checked as
            // well.
            ASSERT_EQ(fast[g].prevNode, ref[g].prevNode)
                << "trial " << trial << " grid " << g << " cell " << i << "," << j;
          }
        }
    }
  }
  // The lane setting outlives this test, so it is put back to 0 for those that follow.
  detail::SetDTWFillLanes(0);
}

}  // namespace
