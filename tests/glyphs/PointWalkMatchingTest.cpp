// The greedy walks of SqrDistanceMatchingMethod and SqrMemoryMatchingMethod.
#include <gtest/gtest.h>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;

// Both strokes go into the method's own fields before the call, and each call replaces the pair,
// so one method object can serve several comparisons.
std::optional<StrokeMatch> Compare(StrokeToStrokeMatchingMethod& method, StrokePtr a, StrokePtr b) {
  method.srcStroke = std::move(a);
  method.tgtStroke = std::move(b);
  return method.GetStrokeMatch();
}

const std::vector<Vector2> kTwo{{0, 0}, {1, 0}};
const std::vector<Vector2> kThree{{0, 0}, {0.5f, 0}, {1, 0}};

TEST(PointWalk, TwoPointsAgainstThreePoints) {
  SqrDistanceMatchingMethod dist;
  SqrMemoryMatchingMethod mem(0.5f);
  struct Case {
    const char* why;
    StrokeToStrokeMatchingMethod* method;
    float cost;
  };
  // Both methods pair (0,0), (1,1), (1,2), with offsets of length 0, 0.5 and 0. Squared distance
  // sums to 0 + 0.25 + 0. At alpha 0.5 memory charges 0.5 * (0.0625 + 0.25) = 0.15625 on entering
  // the 0.5 offset and the same on leaving it, 0.3125 in all.
  const Case cases[] = {{"squared distance", &dist, 0.25f}, {"memory at alpha 0.5", &mem, 0.3125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto m = Compare(*c.method, MakeStroke(kTwo), MakeStroke(kThree));
    ASSERT_TRUE(m.has_value());
    EXPECT_FLOAT_EQ(m->cost, c.cost);
    // The weight counts the pairs walked; the cost above is their plain sum, not divided by it.
    EXPECT_EQ(m->weight, 3.0f);
    EXPECT_EQ(m->aIndices, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(m->bIndices, (std::vector<int>{0, 1, 2}));
  }
}

TEST(PointWalk, MemoryCostIsTheHalvedSymmetricForm) {
  SqrMemoryMatchingMethod mem(0.3f);
  const Vector2 a(0.4f, -1), b(2, 0.5f);
  const float alpha = 0.3f;
  // By hand: a - 0.3b = (-0.2, -1.15) and b - 0.3a = (1.88, 0.8), with squares 1.3625 and 4.1744,
  // so half the sum is 2.76845.
  EXPECT_NEAR(mem.FeatureDistance(a, b),
              0.5f * ((a - b * alpha).sqrMagnitude() + (b - a * alpha).sqrMagnitude()), 1e-5f);
  // alpha 1 charges only the change of the offset.
  EXPECT_NEAR(SqrMemoryMatchingMethod(1).FeatureDistance(a, b), (a - b).sqrMagnitude(), 1e-5f);
}

TEST(PointWalk, IdenticalStrokesWalkTheDiagonalForFree) {
  const auto pts = Polyline({{0, 0}, {1, 0}, {1, 1}});
  SqrDistanceMatchingMethod dist;
  auto m = Compare(dist, MakeStroke(pts), MakeStroke(pts));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->cost, 0.0f);
  EXPECT_EQ(m->weight, static_cast<float>(pts.size()));
  for (int i = 0; i < m->Length(); ++i) {
    EXPECT_EQ(m->aIndices[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(m->bIndices[static_cast<std::size_t>(i)], i);
  }
}

TEST(PointWalk, TiesBetweenMovesFollowTheFixedOrder) {
  // From (0, 0): source-only and target-only both cost 1, both-move costs 4: the target advances.
  const std::vector<Vector2> a{{0, 0}, {1, 0}}, b{{0, 0}, {-1, 0}};
  detail::WalkPath path;
  auto sqr = [](Vector2, Vector2 q) { return q.sqrMagnitude(); };
  // The pairs are (0,0), (0,1), (1,1) with offsets 0, 1 and 2 along x, so the total is 0 + 1 + 4 =
  // 5.
  EXPECT_EQ(detail::GreedyWalk(a.data(), 2, b.data(), 2, false, 0, sqr, path), 5.0f);
  // Only the first count entries of the path are compared, so the count must hold before they are
  // copied out.
  ASSERT_EQ(path.count, 3);
  EXPECT_EQ((std::vector<int>(path.a.begin(), path.a.begin() + 3)), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ((std::vector<int>(path.b.begin(), path.b.begin() + 3)), (std::vector<int>{0, 1, 1}));
}

TEST(PointWalk, EqualTotalsKeepTheInverseWalk) {
  // A palindrome stroke walks the same forwards and backwards.
  const std::vector<Vector2> there{{0, 0}, {1, 0}, {0, 0}};
  SqrDistanceMatchingMethod dist;
  auto m = Compare(dist, MakeStroke(there), MakeStroke(there));
  ASSERT_TRUE(m.has_value());
  // Both directions cost 0 here. Descending source indices show that the direct walk must be
  // strictly cheaper to replace the inverse one.
  EXPECT_EQ(m->aIndices, (std::vector<int>{2, 1, 0}));
}

}  // namespace
