// Every level's glyph set, judged by that level's own drawing panel (its matching method,
// generator and threshold as the scene sets them): each glyph drawn many ways must come out as
// itself and be accepted, so no glyph of a level is ever taken for another of the same level.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "glyphs/GlyphMatch.h"
#include "glyphs/MatchingMethod.h"
#include "tests/game/content/ContentSupport.h"
#include "tests/game/content/DrawingVariations.h"

namespace content_test {
namespace {

using Orvane::GlyphRecognition::GlyphDrawInput;
using Orvane::GlyphRecognition::GlyphMatchPtr;

constexpr int kDrawingsPerGlyph = 40;

class LevelGlyphSet : public ContentWorld, public ::testing::WithParamInterface<int> {};

TEST_P(LevelGlyphSet, EveryGlyphIsRecognisedAsItselfHoweverItIsDrawn) {
  const int level = GetParam();
  Play(level);
  GlyphDrawInput* input = DrawInput();
  ASSERT_NE(input, nullptr);
  ASSERT_NE(input->method(), nullptr) << "the panel casts with no method";
  ASSERT_TRUE(input->targetGlyphSet);
  const auto& set = *input->targetGlyphSet;
  ASSERT_EQ(input->targetGlyphSet.get(), Chain()->glyphSet.get())
      << "the balls deal from another set";
  ASSERT_GE(set.Length(), 2);

  std::mt19937 rng(static_cast<unsigned>(7919 * (level + 1)));
  int failures = 0;
  std::ostringstream report;
  for (int gi = 0; gi < set.Length(); ++gi) {
    const Glyph& glyph = *set.glyphs[static_cast<size_t>(gi)];
    for (int k = 0; k < kDrawingsPerGlyph; ++k) {
      DrawingStyle style = RandomStyle(rng);
      GlyphPtr drawn =
          Glyph::CreateGlyph(Draw(glyph, style, rng, input->sampleDistance), input->sampleDistance);
      GlyphMatchPtr match;
      int index = input->method()->MultiMatch(drawn, set.Glyphs(), match);
      if (index == gi && match && match->Valid()) continue;
      if (++failures <= 8) {
        report << "\n  " << glyph.name << " drawn at size " << style.size << ", " << style.degrees
               << " deg, step " << style.pointerStep << ": ";
        if (index < 0 || !match)
          report << "nothing";
        else
          report << set.glyphs[static_cast<size_t>(index)]->name << " at cost " << match->cost
                 << " (threshold " << input->Threshold() << ")";
      }
    }
  }
  EXPECT_EQ(failures, 0) << failures << " of " << set.Length() * kDrawingsPerGlyph
                         << " drawings misjudged in level " << level << ":" << report.str();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelGlyphSet, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace content_test
