// Dynamic time warping: SqrDistanceDTWMatchingMethod and SqrDTWMatchingMemoryCostMethod.
#include <gtest/gtest.h>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;
using Node = SqrDistanceDTWMatchingMethod::DTWNode;

TEST(DTW, NodePicksTheCheapestPredecessorWithSingleStepsWinningTies) {
  struct Case {
    float pi, pj, pij;
    DTWPrev prev;
    float cost;
  };
  const Case cases[] = {
      {1, 2, 3, DTWPrev::PrevI, 1},  {2, 1, 3, DTWPrev::PrevJ, 1},  {3, 2, 1, DTWPrev::PrevIJ, 1},
      {1, 1, 1, DTWPrev::PrevJ, 1},  {1, 2, 1, DTWPrev::PrevI, 1},  {2, 1, 1, DTWPrev::PrevJ, 1},
      {1.25f, 0.25f, 0.25f, DTWPrev::PrevJ, 0.25f},
  };
  for (const Case& c : cases) {
    const Node n(c.pi, c.pj, c.pij);
    EXPECT_EQ(n.prevNode, c.prev) << c.pi << " " << c.pj << " " << c.pij;
    EXPECT_EQ(static_cast<float>(n + 1.0f), c.cost + 1.0f);
  }
}

class DTWFixture : public ::testing::Test {
 protected:
  template <class M>
  std::optional<StrokeMatch> Compare(M& method, std::vector<Vector2> a, std::vector<Vector2> b) {
    method.srcStroke = MakeStroke(std::move(a));
    method.tgtStroke = MakeStroke(std::move(b));
    return method.GetStrokeMatch();
  }
  const std::vector<Vector2> two{{0, 0}, {1, 0}};
  const std::vector<Vector2> three{{0, 0}, {0.5f, 0}, {1, 0}};
};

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

TEST_F(DTWFixture, TwoPointsAgainstThreePoints) {
  SqrDistanceDTWMatchingMethod dtw;
  SqrDTWMatchingMemoryCostMethod mem(0.5f);
  struct Case {
    const char* why;
    StrokeToStrokeMatchingMethod* method;
    float cost;
  };
  const Case cases[] = {{"squared distance", &dtw, 0.25f}, {"memory cost at alpha 0.5", &mem, 0.3125f}};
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
  auto rev = Compare(dtw, Reversed(pts), pts);
  ASSERT_TRUE(rev.has_value());
  EXPECT_EQ(rev->cost, 0.0f);
  EXPECT_EQ(rev->aIndices.front(), static_cast<int>(pts.size()) - 1);
  EXPECT_EQ(rev->aIndices.back(), 0);

  const std::vector<Vector2> palindrome{{0, 0}, {1, 0}, {0, 0}};
  auto tie = Compare(dtw, palindrome, palindrome);
  ASSERT_TRUE(tie.has_value());
  EXPECT_EQ(tie->aIndices, (std::vector<int>{2, 1, 0}));

  auto same = Compare(dtw, pts, pts);
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->cost, 0.0f);
  EXPECT_EQ(same->weight, static_cast<float>(pts.size()));
}

TEST_F(DTWFixture, MemoryCostAtAlphaZeroIsThePlainSum) {
  SqrDistanceDTWMatchingMethod dtw;
  SqrDTWMatchingMemoryCostMethod mem(0);
  const auto a = Polyline({{0, 0}, {1, 0.2f}, {0.7f, 1}}), b = Polyline({{0, 0.1f}, {1, 0}, {1, 1}}, 0.07f);
  auto d = Compare(dtw, a, b);
  auto m = Compare(mem, a, b);
  ASSERT_TRUE(d && m);
  EXPECT_NEAR(m->cost, d->cost, 1e-5f);
  EXPECT_EQ(m->aIndices, d->aIndices);
}

}  // namespace
