// Cost of one cast: normalise and resample a drawing, then MultiMatch it against the targets.
//   BM_Cast17:        a 17-glyph set of 1 to 4 strokes, per method and drawing.
//   BM_LegendreCast:  the Legendre method's first cast (target coefficients computed) against
//                     later casts (cached), each with a fresh copy of the target array.
//   BM_Recognize144:  144 dataset templates (9 per gesture name of one subject), as `eval` at T
//   = 9.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "app/glyphs_tool/GestureDataset.h"
#include "app/glyphs_tool/MethodCatalog.h"
#include "glyphs/Glyph.h"
#include "glyphs/LegendreMatchingMethod.h"

namespace {

namespace GR = Orvane::GlyphRecognition;
using engine::Vector2;
// Every CreateGlyph call gets this spacing. Two of the benchmarks also pass it to Draw as the
// distance between raw points.
constexpr float kSampleDistance = 0.05f;

using Shape = std::vector<std::vector<Vector2>>;  // strokes as corner polylines

// Returns corners + 1 points with both ends included, so a full turn with 24 gives 25 points and
// the last closes on the first. Angles are in radians, and corners must be at least 1 because it
// is the divisor.
std::vector<Vector2> Arc(Vector2 c, float r, float from, float to, int corners) {
  std::vector<Vector2> out;
  for (int k = 0; k <= corners; ++k) {
    const float a = from + (to - from) * static_cast<float>(k) / static_cast<float>(corners);
    out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
  return out;
}

// Order matters: kDrawings and BM_LegendreCast pick shapes by position, so a shape inserted before
// Star (14) shifts their indices. Append new ones at the end. Coordinates span about -1 to 1.
const std::vector<std::pair<const char*, Shape>>& Shapes() {
  static const std::vector<std::pair<const char*, Shape>> shapes = {
      {"Line", {{{-1, 0}, {1, 0}}}},
      {"Vee", {{{-1, 1}, {0, -1}, {1, 1}}}},
      {"Caret", {{{-1, -1}, {0, 1}, {1, -1}}}},
      {"Circle", {Arc({0, 0}, 1, 0, 6.2831853f, 24)}},
      {"Zigzag", {{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}}},
      {"Sigma", {{{1, 1}, {-1, 1}, {0.2f, 0}, {-1, -1}, {1, -1}}}},
      {"Tee", {{{-1, 1}, {1, 1}}, {{0, 1}, {0, -1}}}},
      {"Cross", {{{-1, 1}, {1, -1}}, {{1, 1}, {-1, -1}}}},
      {"Plus", {{{-1, 0}, {1, 0}}, {{0, 1}, {0, -1}}}},
      {"Equals", {{{-1, 0.4f}, {1, 0.4f}}, {{-1, -0.4f}, {1, -0.4f}}}},
      {"Smile", {Arc({0, 0}, 1, 3.4f, 6.0f, 12), {{-0.4f, 0.5f}, {-0.4f, 0.8f}}}},
      {"Aitch", {{{-1, 1}, {-1, -1}}, {{1, 1}, {1, -1}}, {{-1, 0}, {1, 0}}}},
      {"Ay", {{{-1, -1}, {0, 1}}, {{0, 1}, {1, -1}}, {{-0.5f, 0}, {0.5f, 0}}}},
      {"En", {{{-1, -1}, {-1, 1}}, {{-1, 1}, {1, -1}}, {{1, -1}, {1, 1}}}},
      {"Star", {{{-1, 0}, {1, 0}}, {{-0.6f, -0.8f}, {0.6f, 0.8f}}, {{-0.6f, 0.8f}, {0.6f, -0.8f}}}},
      {"Hash",
       {{{-1, 0.4f}, {1, 0.4f}},
        {{-1, -0.4f}, {1, -0.4f}},
        {{-0.4f, 1}, {-0.4f, -1}},
        {{0.4f, 1}, {0.4f, -1}}}},
      {"Square", {{{-1, 1}, {1, 1}}, {{1, 1}, {1, -1}}, {{1, -1}, {-1, -1}}, {{-1, -1}, {-1, 1}}}},
  };
  return shapes;
}

// Points every `step` along the corners, with a little hand jitter (drawing units).
std::vector<GR::StrokePtr> Draw(const Shape& shape, float scale, float step, float jitter,
                                unsigned seed) {
  // Seeding anew on each call makes the jitter repeatable, so every method is timed on the same
  // points.
  std::mt19937 rng(seed);
  std::normal_distribution<float> noise(0.0f, jitter);
  std::vector<GR::StrokePtr> out;
  for (const auto& corners : shape) {
    std::vector<Vector2> pts;
    // Comparing i + 1 keeps an empty polyline from wrapping the unsigned size. Fewer than two
    // corners give a stroke with no points.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
      const Vector2 a = corners[i] * scale, b = corners[i + 1] * scale;
      // Rounding down makes the spacing step or slightly more: a Cross diagonal at scale 0.4 is
      // 1.131 long, 1.131 / 0.05 = 22.6, so 22 pieces of about 0.051. The minimum of 1 keeps both
      // ends of a short piece and avoids dividing by zero.
      const int k = std::max(1, static_cast<int>(Vector2::Distance(a, b) / step));
      // Later pieces start at 1 because the previous piece has already added the shared corner.
      for (int s = (i == 0 ? 0 : 1); s <= k; ++s) {
        const Vector2 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(k));
        pts.emplace_back(p.x + noise(rng), p.y + noise(rng));
      }
    }
    out.push_back(std::make_shared<GR::Stroke>(std::move(pts)));
  }
  return out;
}

// Glyphs keep the order of Shapes(), and their names are what BM_Cast17 compares a match with. The
// raw points are 0.02 apart, finer than the resampling distance.
GR::GlyphArray MakeSet() {
  GR::GlyphArray set;
  for (const auto& [name, shape] : Shapes()) {
    GR::GlyphPtr g = GR::Glyph::CreateGlyph(Draw(shape, 1, 0.02f, 0, 1), kSampleDistance);
    g->name = name;
    set.push_back(g);
  }
  return set;
}

// Drawings as the draw input collects them: 0.05 drawing units apart on a glyph about 0.8 units
// wide.
const std::vector<std::pair<const char*, int>> kDrawings = {
    {"Sigma", 5}, {"Cross", 7}, {"Star", 14}};

// Copies the stroke objects, not just the pointers, so nothing a cast does to its strokes reaches
// the next iteration's input.
std::vector<GR::StrokePtr> Copy(const std::vector<GR::StrokePtr>& strokes) {
  std::vector<GR::StrokePtr> out;
  for (const auto& s : strokes) out.push_back(std::make_shared<GR::Stroke>(*s));
  return out;
}

// The first argument indexes AllMethods() and the second kDrawings, in the order
// MethodsAndDrawings registers them.
void BM_Cast17(benchmark::State& state) {
  const glyphs_tool::MethodInfo& info =
      glyphs_tool::AllMethods()[static_cast<std::size_t>(state.range(0))];
  const auto& drawing = kDrawings[static_cast<std::size_t>(state.range(1))];
  const std::vector<GR::StrokePtr> raw = Draw(
      Shapes()[static_cast<std::size_t>(drawing.second)].second, 0.4f, kSampleDistance, 0.01f, 42);
  const GR::GlyphArray set = MakeSet();
  // One method object serves the whole loop, so anything it keeps between casts carries over to
  // the next iteration.
  auto method = info.make();
  int found = -1;
  for (auto _ : state) {
    // The draw input hands a fresh copy of the set's array and fresh strokes to every cast.
    GR::GlyphArray targets = set;
    // Copying the strokes and building the glyph are inside the timed region, as part of a cast.
    GR::GlyphPtr glyph = GR::Glyph::CreateGlyph(Copy(raw), kSampleDistance);
    GR::GlyphMatchPtr best;
    found = method->MultiMatch(glyph, targets, best);
    benchmark::DoNotOptimize(best);
  }
  // The label reports the last iteration's match. The found >= 0 test must come first, as it
  // guards the index into set.
  state.SetLabel(
      info.name + " / " + drawing.first +
      (found >= 0 && set[static_cast<std::size_t>(found)]->name == std::string(drawing.first)
           ? " (recognised)"
           : " (NOT recognised)"));
}

void BM_LegendreCast(benchmark::State& state) {
  const bool first = state.range(0) == 0;
  // Index 7 is Cross, a two-stroke shape.
  const std::vector<GR::StrokePtr> raw = Draw(Shapes()[7].second, 0.4f, kSampleDistance, 0.01f, 42);
  const GR::GlyphArray set = MakeSet();
  auto method = std::make_unique<GR::LegendreMatchingMethod>(12);
  for (auto _ : state) {
    // Replacing the method is untimed, but filling its cache is timed. With argument 1 the object
    // made above is kept, so only the first pass through the loop has to fill it.
    if (first) {
      state.PauseTiming();
      method = std::make_unique<GR::LegendreMatchingMethod>(12);  // empty target cache
      state.ResumeTiming();
    }
    GR::GlyphArray targets = set;
    GR::GlyphPtr glyph = GR::Glyph::CreateGlyph(Copy(raw), kSampleDistance);
    GR::GlyphMatchPtr best;
    benchmark::DoNotOptimize(method->MultiMatch(glyph, targets, best));
  }
  state.SetLabel(first ? "first cast (coefficients of 17 targets computed)"
                       : "later casts (cached coefficients)");
}

struct Templates {
  GR::GlyphArray targets;
  std::vector<std::vector<GR::StrokePtr>> drawings;
  std::string error;
};

// Loaded on first use and then shared by every method's run. A load failure is kept as well, so
// later runs report the same error without reading the file again.
const Templates& DatasetTemplates() {
  static const Templates t = [] {
    Templates out;
    const std::filesystem::path file =
        std::filesystem::path(GLYPHROLL_SHARED_DIR) / "datasets/unistroke-1dollar.json";
    engine::FileError error;
    const auto ds = glyphs_tool::GestureDataset::Load(file, &error);
    if (!ds) {
      out.error = error.ToString();
      return out;
    }
    std::map<std::string, int> seen;
    for (const auto& g : ds->gestures) {
      // Filtering comes before counting, so only takes of this subject and speed use up the nine
      // template places.
      if (g.subject != "s02" || g.speed != "medium") continue;
      std::vector<GR::StrokePtr> strokes;
      for (const auto& s : g.strokes) strokes.push_back(std::make_shared<GR::Stroke>(s));
      // The count starts at 0 for a new name: takes 0 to 8 become templates, take 9 becomes the
      // drawing to recognise, and later ones are dropped. A drawing is therefore never one of its
      // own targets.
      const int k = seen[g.name]++;
      if (k < 9) {
        GR::GlyphPtr glyph = GR::Glyph::CreateGlyph(strokes, kSampleDistance);
        glyph->name = g.name;
        out.targets.push_back(glyph);
      } else if (k == 9) {
        out.drawings.push_back(strokes);
      }
    }
    return out;
  }();
  return t;
}

void BM_Recognize144(benchmark::State& state) {
  const Templates& t = DatasetTemplates();
  if (!t.error.empty() || t.targets.empty()) {
    state.SkipWithError(("dataset: " + t.error).c_str());
    return;
  }
  const glyphs_tool::MethodInfo& info =
      glyphs_tool::AllMethods()[static_cast<std::size_t>(state.range(0))];
  auto method = info.make();
  std::size_t next = 0;
  for (auto _ : state) {
    GR::GlyphPtr glyph = GR::Glyph::CreateGlyph(Copy(t.drawings[next]), kSampleDistance);
    // Cycling through the drawings averages the time over the gestures instead of timing a single
    // one.
    next = (next + 1) % t.drawings.size();
    GR::GlyphMatchPtr best;
    benchmark::DoNotOptimize(method->MultiMatch(glyph, t.targets, best));
  }
  state.SetLabel(info.name + ", " + std::to_string(t.targets.size()) + " targets");
}

// Runs while the benchmarks register during static initialisation. It can read kDrawings because
// that is defined earlier in this same file.
void MethodsAndDrawings(benchmark::internal::Benchmark* b) {
  for (int m = 0; m < static_cast<int>(glyphs_tool::AllMethods().size()); ++m)
    for (int d = 0; d < static_cast<int>(kDrawings.size()); ++d) b->Args({m, d});
}
void Methods(benchmark::internal::Benchmark* b) {
  for (int m = 0; m < static_cast<int>(glyphs_tool::AllMethods().size()); ++m) b->Arg(m);
}

// Each method and drawing pair runs five times, and only the aggregates, such as mean and
// deviation, are printed.
BENCHMARK(BM_Cast17)
    ->Apply(MethodsAndDrawings)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Argument 0 times first casts, 1 the later ones.
BENCHMARK(BM_LegendreCast)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Recognize144)
    ->Apply(Methods)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
