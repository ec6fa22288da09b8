// The ball chain on the test level: dealing, rolling by distance, the gap rule, the loss at the
// track's end, pausing, targeting by name, hits, progress and the win.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/level/LevelTestSupport.h"

namespace level_test {
namespace {

using ChainTest = LevelWorld;

// A branch with hand-made samples ending in a zero-length segment:
// (0,0,0) -(2)- (2,0,0) -(2)- (2,2,0) -(0)- (2,2,0).
Tarnwick::Branch HandBranch() {
  Tarnwick::Branch b;
  b.Vertices = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}};
  b.VerticesDistance = {0, 2, 4, 4};
  b.Length = 4;
  return b;
}

TEST_F(ChainTest, PositionInterpolatesTheSampledTrackByDistance) {
  Tarnwick::Branch b = HandBranch();
  struct Case {
    float d;
    Vector3 expected;
  } cases[] = {
      {-1.0f, {0, 0, 0}},   // before the start: clamped onto the first vertex
      {0.0f, {0, 0, 0}},
      {0.5f, {0.5f, 0, 0}},
      {2.0f, {2, 0, 0}},
      {3.0f, {2, 1, 0}},
      {4.0f, {2, 2, 0}},    // on the zero-length last segment: no division by its length
      {9.0f, {2, 2, 0}},    // past the end the ball rests on the last vertex
  };
  for (const Case& c : cases) {
    Vector3 p = MoveBalls::PositionAtDistance(b, c.d);
    EXPECT_NEAR(p.x, c.expected.x, 1e-6f) << c.d;
    EXPECT_NEAR(p.y, c.expected.y, 1e-6f) << c.d;
    EXPECT_NEAR(p.z, c.expected.z, 1e-6f) << c.d;
  }
}

TEST_F(ChainTest, DealsAtTheFirstNodeOneSpacingApartUpToTheBallCount) {
  OpenLevel([] {});
  MoveBalls* chain = Chain();
  ASSERT_NE(chain, nullptr);
  Step();  // Start: the first ball is dealt at once
  ASSERT_EQ(chain->ballList.size(), 1u);
  EXPECT_EQ(chain->ballsSpawnedTotal, 1);
  EXPECT_FLOAT_EQ(chain->maxDistance, 12.0f);
  GlyphBall* first = chain->ballList[0].get();
  EXPECT_EQ(first->transform()->parent(), chain->ballsContainer->transform());
  EXPECT_NEAR(first->transform()->position().x, 0.0f, 1e-5f);

  const float step = chain->pathSpeed / 60.0f;
  size_t dealt = 1;
  for (int frame = 0; frame < 300; ++frame) {
    float lastBefore = chain->ballList.back()->distance;
    Step();
    if (chain->ballList.size() > dealt) {
      // Dealt in the first frame in which the last ball had moved one spacing: it was below
      // ballRadius a frame earlier and at least ballRadius when the new ball came.
      ++dealt;
      float last = chain->ballList[dealt - 2]->distance;
      EXPECT_GE(last, chain->ballRadius);
      EXPECT_LT(lastBefore, chain->ballRadius);
      EXPECT_LT(last, chain->ballRadius + step + 1e-4f);
    }
  }
  EXPECT_EQ(dealt, 3u);  // ballCount
  EXPECT_EQ(chain->ballsSpawnedTotal, 3);
  for (size_t i = 1; i < chain->ballList.size(); ++i)
    EXPECT_GE(chain->ballList[i - 1]->distance, chain->ballList[i]->distance);
}

}  // namespace
}  // namespace level_test
