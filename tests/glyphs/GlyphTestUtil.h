/*
 * Builds test strokes and glyphs from plain point lists and supplies a factory for each matching
 * method under test. Shapes usually start as corners, which Polyline turns into evenly spaced
 * points, and MakeGlyph wraps the resulting lists into stroke objects.
 */
#pragma once
// Helpers shared by the glyph tests: strokes and glyphs from point lists, and every method kind.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glyphs/Glyph.h"
#include "glyphs/LegendreMatchingMethod.h"
#include "glyphs/LegendreSobolevSeries.h"
#include "glyphs/SqrDTWMatchingMemoryCostMethod.h"
#include "glyphs/SqrDistanceDTWMatchingMethod.h"
#include "glyphs/SqrDistanceMatchingMethod.h"
#include "glyphs/SqrMemoryMatchingMethod.h"

namespace glyph_test {

using namespace Orvane::GlyphRecognition;
using engine::Vector2;

inline StrokePtr MakeStroke(std::vector<Vector2> pts) {
  return std::make_shared<Stroke>(std::move(pts));
}

// Each list becomes a new stroke object, so glyphs made from equal points never share strokes.
inline GlyphPtr MakeGlyph(std::vector<std::vector<Vector2>> strokes, std::string name = "G") {
  auto g = std::make_shared<Glyph>(std::move(name));
  for (auto& s : strokes) g->strokes.push_back(MakeStroke(std::move(s)));
  return g;
}

// Points of a polyline sampled every `step` along straight pieces between the corners.
inline std::vector<Vector2> Polyline(const std::vector<Vector2>& corners, float step = 0.05f) {
  // The list of corners must not be empty, since its first element is read unconditionally.
  std::vector<Vector2> out{corners.front()};
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const Vector2 a = corners[i], b = corners[i + 1];
    // The spacing is adjusted so that a whole number of steps fits: length 1 at 0.05 gives 20
    // steps. At least one step is taken, so a very short piece still ends on its corner.
    const int k = std::max(1, static_cast<int>(std::lround(Vector2::Distance(a, b) / step)));
    // Starts at 1 because the piece's first point is already in the list; starting at 0 would
    // double the corners.
    for (int s = 1; s <= k; ++s)
      out.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(k)));
  }
  return out;
}

inline std::vector<Vector2> Reversed(std::vector<Vector2> v) { return {v.rbegin(), v.rend()}; }

// Holds a factory instead of an instance, so each call gives a new method with no state left from
// an earlier match.
struct MethodKind {
  std::string label;
  std::function<std::unique_ptr<MatchingMethod>()> make;
};

// The five kinds the draw input builds, plus the Sobolev series.
inline std::vector<MethodKind> AllMethods() {
  return {
      {"SqrDistanceDTW", [] { return std::make_unique<SqrDistanceDTWMatchingMethod>(); }},
      {"SqrDTWMemoryCost", [] { return std::make_unique<SqrDTWMatchingMemoryCostMethod>(0.5f); }},
      {"SqrDistance", [] { return std::make_unique<SqrDistanceMatchingMethod>(); }},
      {"SqrMemory", [] { return std::make_unique<SqrMemoryMatchingMethod>(0.5f); }},
      {"Legendre", [] { return std::make_unique<LegendreMatchingMethod>(12); }},
      {"LegendreSobolev",
       [] {
         return std::make_unique<LegendreMatchingMethod>(
             std::make_shared<LegendreSobolevSeries>(12, 1.0f));
       }},
  };
}

}  // namespace glyph_test
