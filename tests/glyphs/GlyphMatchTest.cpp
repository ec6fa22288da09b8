/*
 * Tests the pairing of points between two strokes and the blending of one shape into another. A
 * StrokeMatch holds two index lists of equal length, and pair i joins a point of the source with
 * one of the target; interpolation runs along these pairs. A GlyphMatch gathers stroke matches and
 * counts as valid when its cost is within a threshold.
 */
#include "glyphs/GlyphMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;

TEST(StrokeMatch, ConstructorRejectsBadIndicesWithFixedMessages) {
  StrokePtr a = MakeStroke({{0, 0}, {1, 0}}), b = MakeStroke({{0, 0}, {1, 1}, {2, 2}});
  struct Case {
    const char* why;
    std::vector<int> ai, bi;
    const char* message;  // nullptr: accepted
  };
  // Stroke a has 2 points and b has 3, so the valid indices are 0 to 1 and 0 to 2. The lists {5}
  // and {0, 1} break both rules, and the length message must win.
  const Case cases[] = {
      {"valid", {0, 1, 1}, {0, 1, 2}, nullptr},
      {"lengths differ", {0, 1}, {0, 1, 2}, "StrokeMatch: Indices arrays lengths do not match."},
      {"lengths checked before bounds",
       {5},
       {0, 1},
       "StrokeMatch: Indices arrays lengths do not match."},
      {"a index past the end", {0, 2}, {0, 1}, "StrokeMatch: Indices in arrays are out of bounds."},
      {"b index past the end", {0, 1}, {0, 3}, "StrokeMatch: Indices in arrays are out of bounds."},
      {"negative index", {-1}, {0}, "StrokeMatch: Indices in arrays are out of bounds."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      StrokeMatch m(1, 3, a, b, c.ai, c.bi);
      // Reached only if the constructor accepted the lists, so a missing exception fails here.
      EXPECT_EQ(c.message, nullptr);
      EXPECT_EQ(m.Length(), static_cast<int>(c.ai.size()));
    } catch (const std::invalid_argument& e) {
      ASSERT_NE(c.message, nullptr);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Three pairs, with the first point of a serving the first two points of b. The strokes are
// declared before m because members are initialised in that order.
class LerpFixture : public ::testing::Test {
 protected:
  StrokePtr a = MakeStroke({{0, 0}, {2, 0}});
  StrokePtr b = MakeStroke({{0, 2}, {1, 2}, {2, 2}});
  StrokeMatch m{0.5f, 3, a, b, {0, 0, 1}, {0, 1, 2}};
};

TEST_F(LerpFixture, ItemInterpolatesWithClampedT) {
  EXPECT_EQ(m.Item(1, -1), Vector2(0, 0));  // source point
  EXPECT_EQ(m.Item(1, 2), Vector2(1, 2));   // target point
  // Pair 1 joins (0, 0) and (1, 2), so halfway lies (0.5, 1).
  EXPECT_EQ(m.Item(1, 0.5f), Vector2(0.5f, 1));
  EXPECT_THROW(m.Item(3, 0), std::out_of_range);
  const Stroke lerp = m.Lerp(0);
  EXPECT_TRUE(lerp == Stroke({{0, 0}, {0, 0}, {2, 0}}));  // repeats where the pairing stays
}

TEST_F(LerpFixture, SetLerpStrokesReusesStrokesOnlyWhenTheLengthFits) {
  GlyphMatch gm(MakeGlyph({}), MakeGlyph({}), {m}, 0.1f, 0.09f);
  // One stroke for one stroke match: the array fits, and the object is kept although its 7 points
  // become 3.
  std::vector<StrokePtr> arr{std::make_shared<Stroke>(7)};
  const Stroke* kept = arr[0].get();
  gm.SetLerpStrokes(1, arr);
  ASSERT_EQ(arr.size(), 1u);
  EXPECT_EQ(arr[0].get(), kept);
  EXPECT_TRUE(*arr[0] == *b);

  // Two null entries for one stroke match, so the array is rebuilt with a single new stroke.
  std::vector<StrokePtr> wrong(2);
  gm.SetLerpStrokes(0, wrong);
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_EQ(wrong[0]->Length(), 3);
  EXPECT_EQ(gm.GetLerpStrokes(1).size(), 1u);
}

// The limit itself is still valid, and a cost that is not a number fails because comparisons with
// it are false.
TEST(GlyphMatch, ValidOnlyWithinTheThreshold) {
  EXPECT_TRUE(GlyphMatch(nullptr, nullptr, {}, 0.09f, 0.09f).Valid());
  EXPECT_FALSE(GlyphMatch(nullptr, nullptr, {}, 0.1f, 0.09f).Valid());
  EXPECT_FALSE(GlyphMatch(nullptr, nullptr, {}, std::nanf(""), 0.09f).Valid());
}

}  // namespace
