// Behaviour every matching method shares, run over all of them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;

class EveryMethod : public ::testing::TestWithParam<MethodKind> {
 protected:
  std::unique_ptr<MatchingMethod> method = GetParam().make();
  // A two-stroke "T"-like glyph, drawn at the draw input's spacing.
  std::vector<Vector2> bar = Polyline({{-0.5f, 0.5f}, {0.5f, 0.5f}});
  std::vector<Vector2> stem = Polyline({{0, 0.5f}, {0, -0.5f}});
};

TEST_P(EveryMethod, StrokeOrderAndDirectionDoNotMatter) {
  GlyphPtr target = MakeGlyph({bar, stem});
  GlyphPtr drawn = MakeGlyph({Reversed(stem), bar});
  GlyphMatchPtr m = method->Match(drawn, target);
  ASSERT_TRUE(m);
  EXPECT_LT(m->cost, 1e-3f);
  ASSERT_EQ(m->strokeMatches.size(), 2u);
  EXPECT_EQ(m->strokeMatches[0].b, target->strokes[1]);  // the reversed stem found the stem
  EXPECT_EQ(m->strokeMatches[1].b, target->strokes[0]);
  EXPECT_EQ(m->strokeMatches[0].aIndices.front(),
            static_cast<int>(stem.size()) - 1);  // paired inversely
  EXPECT_EQ(m->source, drawn);
  EXPECT_EQ(m->threshold, method->threshold);
}

TEST_P(EveryMethod, GlyphsThatCannotBeComparedGiveNoMatch) {
  EXPECT_FALSE(method->Match(MakeGlyph({bar}), MakeGlyph({bar, stem})));  // stroke counts differ
  EXPECT_FALSE(
      method->Match(MakeGlyph({bar, {{0, 0}}}), MakeGlyph({bar, stem})));  // a one-point stroke
  EXPECT_FALSE(method->Match(nullptr, MakeGlyph({bar})));
  GlyphMatchPtr empty = method->Match(MakeGlyph({}), MakeGlyph({}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(std::isnan(empty->cost));
  EXPECT_FALSE(empty->Valid());
}

TEST_P(EveryMethod, MultiMatchSkipsUnmatchableTargetsAndPrefersTheLowerIndexOnTies) {
  GlyphPtr drawn = MakeGlyph({Polyline({{-0.5f, 0}, {0.5f, 0.05f}})});
  GlyphArray targets{
      MakeGlyph({bar, stem}, "two strokes"),
      nullptr,
      MakeGlyph({}, "no strokes"),  // cost not a number: never chosen
      MakeGlyph({Polyline({{-0.5f, 0}, {0.5f, 0}})}, "line"),
      MakeGlyph({Polyline({{-0.5f, 0}, {0.5f, 0}})}, "equal line"),
      MakeGlyph({Polyline({{-0.5f, -0.5f}, {0.5f, 0.5f}})}, "diagonal"),
  };
  GlyphMatchPtr best;
  EXPECT_EQ(method->MultiMatch(drawn, targets, best), 3);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->target, targets[3]);

  GlyphArray none{targets[0], nullptr, targets[2]};
  EXPECT_EQ(method->MultiMatch(drawn, none, best), -1);
  EXPECT_FALSE(best);
}

TEST_P(EveryMethod, MultiMatchReturnsTheBestEvenOverThreshold) {
  GlyphPtr drawn = MakeGlyph({Polyline({{-0.5f, -0.5f}, {0.5f, 0.5f}})});
  GlyphArray targets{MakeGlyph({Polyline({{-0.5f, 0.5f}, {0.5f, -0.5f}})})};
  method->threshold = 0;
  GlyphMatchPtr best;
  EXPECT_EQ(method->MultiMatch(drawn, targets, best), 0);
  ASSERT_TRUE(best);
  EXPECT_FALSE(best->Valid());
}

// Repeated casts through one method object (scratch reused) give the same results as fresh objects.
TEST_P(EveryMethod, ReusedMethodObjectGivesTheSameCosts) {
  GlyphArray targets;
  for (int k = 0; k < 6; ++k)
    targets.push_back(MakeGlyph(
        {Polyline({{-0.5f, 0}, {0.5f, 0.1f * k}}), Polyline({{0, -0.5f}, {0.1f * k, 0.5f}})}));
  GlyphPtr drawn =
      MakeGlyph({Polyline({{0, -0.5f}, {0.2f, 0.5f}}), Polyline({{-0.5f, 0}, {0.5f, 0.3f}})});
  for (std::size_t i = 0; i < targets.size(); ++i) {
    GlyphMatchPtr reused = method->Match(drawn, targets[i]);
    GlyphMatchPtr fresh = GetParam().make()->Match(drawn, targets[i]);
    ASSERT_TRUE(reused && fresh);
    EXPECT_EQ(reused->cost, fresh->cost) << i;
  }
}

// MultiMatch's choice is the cheapest of the individual matches (lowest index on ties), with the
// same cost, for a mix of stroke counts, directions and near-duplicates.
TEST_P(EveryMethod, MultiMatchAgreesWithMatchingEachTarget) {
  GlyphArray targets;
  for (int k = 0; k < 12; ++k) {
    const float a = 0.13f * static_cast<float>(k);
    std::vector<std::vector<Vector2>> strokes{
        Polyline({{-0.5f, -0.4f + a * 0.3f}, {0.1f, 0.5f}, {0.5f, -a}})};
    if (k % 3 == 1) strokes.push_back(Polyline({{-0.4f, 0.1f * k}, {0.4f, 0.0f}}));
    if (k % 4 == 2) strokes[0] = Reversed(strokes[0]);
    std::string name = "t";
    name += std::to_string(k);
    targets.push_back(MakeGlyph(strokes, name));
  }
  targets.push_back(targets[5]);  // the same glyph twice: the earlier index wins
  for (int d = 0; d < 6; ++d) {
    const float a = 0.19f * static_cast<float>(d);
    auto pts = Polyline({{0.5f, -a}, {0.12f, 0.45f}, {-0.5f, -0.35f + a * 0.3f}});
    if (d % 2) pts = Reversed(pts);  // the best target then pairs directly, otherwise inversely
    GlyphPtr drawn = MakeGlyph({pts});
    int want = -1;
    float wantCost = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < targets.size(); ++i) {
      GlyphMatchPtr m = GetParam().make()->Match(drawn, targets[i]);
      if (m && m->cost < wantCost) {
        wantCost = m->cost;
        want = static_cast<int>(i);
      }
    }
    GlyphMatchPtr best;
    ASSERT_EQ(method->MultiMatch(drawn, targets, best), want) << "drawing " << d;
    ASSERT_TRUE(best);
    EXPECT_EQ(best->cost, wantCost);
    EXPECT_EQ(best->target, targets[static_cast<std::size_t>(want)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Glyphs, EveryMethod, ::testing::ValuesIn(AllMethods()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
