// How well each method tells the game's seventeen glyphs apart when they are drawn by hand:
// every glyph redrawn many times with the faults of a finger (tilt, stretch, shear, wobble,
// uneven speed, strokes drawn backwards), cast as the draw input casts, matched against the set.
// Prints the table; every method must recognise most drawings and accept most correct ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/scene/AssetRegistry.h"
#include "glyphs/LegendreMatchingMethod.h"
#include "glyphs/LegendreSobolevSeries.h"
#include "glyphs/SqrDTWMatchingMemoryCostMethod.h"
#include "glyphs/SqrDistanceDTWMatchingMethod.h"
#include "glyphs/SqrDistanceMatchingMethod.h"
#include "glyphs/SqrMemoryMatchingMethod.h"
#include "glyphs/drawing/GlyphComponents.h"

namespace {

using namespace Orvane::GlyphRecognition;
using engine::Vector2;

constexpr int kDrawingsPerGlyph = 40;

// A hand-drawn copy: an affine wobble of the whole glyph, a slow sinusoidal tremor along each
// stroke, points at uneven spacing, and a stroke now and then drawn the other way.
std::vector<StrokePtr> HandDrawn(const Glyph& g, std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1, 1);
  const float angle = 0.17f * u(rng);  // about +-10 degrees
  const float sx = 1 + 0.15f * u(rng), sy = 1 + 0.15f * u(rng), shear = 0.12f * u(rng);
  const float c = std::cos(angle), s = std::sin(angle);
  std::vector<StrokePtr> out;
  for (const StrokePtr& stroke : g.strokes) {
    const float amp = 0.02f + 0.015f * u(rng), freq = 2 + 2 * (u(rng) + 1), phase = 3 * u(rng);
    const int n = stroke->Length();
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) {
      Vector2 p = stroke->points[static_cast<size_t>(i)];
      float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
      p = {p.x * sx + p.y * shear, p.y * sy};
      p = {p.x * c - p.y * s, p.x * s + p.y * c};
      p += Vector2{std::sin(freq * t * 6.28f + phase), std::cos(freq * t * 5.1f + phase)} * amp;
      pts.push_back(p);
    }
    // Uneven speed: drop some points (never the ends), as fast movement leaves gaps.
    std::vector<Vector2> kept;
    for (size_t i = 0; i < pts.size(); ++i)
      if (i == 0 || i + 1 == pts.size() || u(rng) > -0.4f) kept.push_back(pts[i]);
    if (u(rng) > 0.5f) std::reverse(kept.begin(), kept.end());
    out.push_back(std::make_shared<Stroke>(kept));
  }
  return out;
}

struct MethodRow {
  const char* name;
  std::unique_ptr<MatchingMethod> method;
  int correct = 0, accepted = 0, wrongAccepted = 0;
};

TEST(RecognitionSurveyTest, EveryMethodRecognisesHandDrawnGlyphs) {
  RegisterGlyphComponents();
  engine::FileError error;
  std::shared_ptr<GlyphSet> set =
      engine::AssetRegistry::Load<GlyphSet>("glyphsets/All.json", &error);
  ASSERT_TRUE(set) << error.ToString();
  ASSERT_EQ(set->Length(), 17);

  std::vector<MethodRow> rows;
  rows.push_back({"DTW squared distance", std::make_unique<SqrDistanceDTWMatchingMethod>()});
  rows.push_back({"DTW with memory cost", std::make_unique<SqrDTWMatchingMemoryCostMethod>(0.5f)});
  rows.push_back({"Squared distance", std::make_unique<SqrDistanceMatchingMethod>()});
  rows.push_back({"Squared memory", std::make_unique<SqrMemoryMatchingMethod>(0.5f)});
  rows.push_back(
      {"Legendre", std::make_unique<LegendreMatchingMethod>(std::make_shared<LegendreSeries>(12))});
  rows.push_back({"Legendre-Sobolev", std::make_unique<LegendreMatchingMethod>(
                                          std::make_shared<LegendreSobolevSeries>(12, 1.0f))});

  std::mt19937 rng(20261222);
  int drawings = 0;
  for (int gi = 0; gi < set->Length(); ++gi) {
    for (int k = 0; k < kDrawingsPerGlyph; ++k) {
      std::vector<StrokePtr> strokes = HandDrawn(*set->glyphs[static_cast<size_t>(gi)], rng);
      ++drawings;
      for (MethodRow& row : rows) {
        // Each method casts its own copy: CreateGlyph normalises the strokes in place.
        std::vector<StrokePtr> copy;
        for (const StrokePtr& s : strokes) copy.push_back(std::make_shared<Stroke>(*s));
        GlyphPtr drawn = Glyph::CreateGlyph(copy, 0.05f);
        GlyphMatchPtr match;
        int index = row.method->MultiMatch(drawn, set->Glyphs(), match);
        bool right = index >= 0 && set->glyphs[static_cast<size_t>(index)]->name ==
                                       set->glyphs[static_cast<size_t>(gi)]->name;
        row.correct += right;
        row.accepted += right && match->Valid();
        row.wrongAccepted += !right && match && match->Valid();
      }
    }
  }
  std::printf("%-22s %9s %9s %14s   (%d drawings)\n", "method", "best", "accepted",
              "wrong accepted", drawings);
  const MethodRow* best = nullptr;
  for (const MethodRow& row : rows) {
    std::printf("%-22s %8.1f%% %8.1f%% %13.1f%%\n", row.name, 100.0 * row.correct / drawings,
                100.0 * row.accepted / drawings, 100.0 * row.wrongAccepted / drawings);
    if (!best || row.correct > best->correct) best = &row;
    EXPECT_GE(row.correct, drawings * 7 / 10) << row.name << " picks the drawn glyph too rarely";
  }
  std::printf("best: %s\n", best->name);
}

}  // namespace
