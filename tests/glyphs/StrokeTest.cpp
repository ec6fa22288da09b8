/*
 * Checks a single stroke apart from matching: its geometry, equality, index range and gizmo
 * drawing. Strokes are built from literal points, and the results of resampling, reversing, moving
 * and scaling go through one point-by-point comparison. Resampling, moving and scaling change the
 * stroke itself, while reversing hands back a new one. The drawing test works on the gizmo list
 * shared through engine::Debug, so it empties that list before and after use.
 */
#include "glyphs/Stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "GlyphTestUtil.h"
#include "engine/core/Debug.h"

namespace {

using namespace glyph_test;

// The length check comes first because it guards the indexing below; a failed ASSERT leaves only
// this helper, not the calling test.
void ExpectPoints(const Stroke& s, const std::vector<Vector2>& want) {
  ASSERT_EQ(s.Length(), static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_FLOAT_EQ(s.points[i].x, want[i].x) << "point " << i;
    EXPECT_FLOAT_EQ(s.points[i].y, want[i].y) << "point " << i;
  }
}

TEST(Stroke, BoundsSpanThePointsAndAreZeroWhenEmpty) {
  EXPECT_EQ(Stroke().Bounds(), engine::Rect(0, 0, 0, 0));
  EXPECT_EQ(Stroke({{3, -2}}).Bounds(), engine::Rect(3, -2, 0, 0));
  // The Rect holds x, y, width and height: x runs from -2 to 4 and y from 5 to 7, giving a size of
  // 6 by 2.
  EXPECT_EQ(Stroke({{1, 5}, {-2, 7}, {4, 6}}).Bounds(), engine::Rect(-2, 5, 6, 2));
}

TEST(Stroke, ResampleSpacesPointsEvenlyAndKeepsTheEnds) {
  struct Case {
    const char* why;
    std::vector<Vector2> in;
    float d;
    std::vector<Vector2> want;
  };
  // Distance carries across input points: in the uneven case the sample at 0.5 takes 0.1 from the
  // first segment and 0.4 from the second. A stroke 0.2 long never reaches a spacing of 0.5, so
  // just its last point remains.
  const Case cases[] = {
      {"straight stroke at 0.25",
       {{0, 0}, {1, 0}},
       0.25f,
       {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}}},
      {"corner: samples follow the polyline",
       {{0, 0}, {1, 0}, {1, 1}},
       0.5f,
       {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}}},
      {"uneven input spacing", {{0, 0}, {0.1f, 0}, {1, 0}}, 0.5f, {{0, 0}, {0.5f, 0}, {1, 0}}},
      {"shorter than d collapses to the last point",
       {{0, 0}, {0.1f, 0}, {0.2f, 0}},
       0.5f,
       {{0.2f, 0}}},
      {"one point stays", {{4, 4}}, 0.05f, {{4, 4}}},
      {"d below the minimum leaves it alone", {{0, 0}, {1, 0}}, 0.0009f, {{0, 0}, {1, 0}}},
      {"d not a number leaves it alone", {{0, 0}, {1, 0}}, std::nanf(""), {{0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Stroke s(c.in);
    s.Resample(c.d);
    ExpectPoints(s, c.want);
  }
}

TEST(Stroke, ResampleOfAnEmptyStrokeFailsAndLeavesItEmpty) {
  Stroke s;
  EXPECT_THROW(s.Resample(0.05f), std::logic_error);
  EXPECT_EQ(s.Length(), 0);
}

TEST(Stroke, InverseReversesACopy) {
  Stroke s({{1, 0}, {2, 0}, {3, 0}});
  Stroke inv = s.Inverse();
  ExpectPoints(inv, {{3, 0}, {2, 0}, {1, 0}});
  ExpectPoints(s, {{1, 0}, {2, 0}, {3, 0}});
}

TEST(Stroke, TranslateAndScaleActInPlace) {
  Stroke s({{1, 2}, {-1, 0}});
  s.Translate({1, 1});
  s.Scale({2, -1});
  // Moving comes first, then scaling about the origin: (1 + 1) * 2 = 4 and (2 + 1) * -1 = -3. The
  // other order would give (3, -1).
  ExpectPoints(s, {{4, -3}, {0, -1}});
}

TEST(Stroke, EqualityUsesPointToleranceAndHashAgrees) {
  const Stroke a({{0, 0}, {1, 1}});
  EXPECT_TRUE(a == Stroke({{1e-6f, 0}, {1, 1}}));
  EXPECT_FALSE(a == Stroke({{1e-4f, 0}, {1, 1}}));
  EXPECT_TRUE(a != Stroke({{0, 0}}));
  // Strokes that compare equal must hash alike, so a difference within the tolerance may not reach
  // the hash.
  EXPECT_EQ(a.GetHashCode(), Stroke({{1e-6f, 0}, {1, 1}}).GetHashCode());
  EXPECT_TRUE(Stroke::Equals(&a, &a));
  EXPECT_FALSE(Stroke::Equals(&a, nullptr));
  EXPECT_TRUE(Stroke::Equals(nullptr, nullptr));
}

TEST(Stroke, ItemOutsideTheRangeThrows) {
  const Stroke s({{0, 0}, {1, 0}});
  EXPECT_EQ(s[1], Vector2(1, 0));
  EXPECT_THROW(s.Item(2), std::out_of_range);
  EXPECT_THROW(s.Item(-1), std::out_of_range);
}

TEST(Stroke, DrawStrokeDrawsEachSegmentScaledComponentWise) {
  engine::Debug::SetGizmosEnabled(true);
  engine::Debug::ClearGizmos();
  Stroke({{5, 5}}).DrawStroke({0, 0}, {1, 1});
  EXPECT_TRUE(engine::Debug::Gizmos().empty());  // a single point draws nothing

  Stroke({{0, 0}, {1, 0}, {1, 1}}).DrawStroke({10, 20}, {2, 3});
  const auto& lines = engine::Debug::Gizmos();
  ASSERT_EQ(lines.size(), 2u);
  // Each point is multiplied by the scale and then moved by the position: (1, 1) becomes (1 * 2 +
  // 10, 1 * 3 + 20) = (12, 23). Three points give two segments.
  EXPECT_EQ(lines[0].a, engine::Vector3(10, 20, 0));
  EXPECT_EQ(lines[0].b, engine::Vector3(12, 20, 0));
  EXPECT_EQ(lines[1].b, engine::Vector3(12, 23, 0));
  engine::Debug::ClearGizmos();
}

}  // namespace
