// The draw input driven through the UI event system: spaced points, dropped and accumulated
// strokes, the panel's edges, and what each cast raises.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "glyphs/LegendreMatchingMethod.h"
#include "glyphs/SqrMemoryMatchingMethod.h"
#include "tests/glyphs/drawing/DrawWorld.h"

namespace {

using namespace drawtest;
using MM = GlyphDrawInput::Matching_Method;
using SG = GlyphDrawInput::Series_Generator;

// The tolerance is absolute because the drawn points come back from screen pixels and carry
// rounding from that conversion.
void ExpectPoints(const std::vector<Vector2>& got, const std::vector<Vector2>& want,
                  const char* why) {
  ASSERT_EQ(got.size(), want.size()) << why;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << why << ", point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << why << ", point " << i;
  }
}

// Only the shape of these coordinates matters: MakeGlyph normalises the glyph and then resamples
// it at 0.05.
GlyphPtr Horizontal() { return MakeGlyph("Horizontal", {{{0, 0}, {1, 0}}}); }
GlyphPtr Vertical() { return MakeGlyph("Vertical", {{{0, 0}, {0, 1}}}); }

class DrawInputTest : public DrawWorld {};

TEST_F(DrawInputTest, DragPointsAreSpacedAndTheRemainderWaitsForTheNextEvent) {
  std::vector<Vector2> lastLive;
  // The points are copied out so they can be checked after the event has returned. A null pointer
  // means there is no live stroke any more and empties the copy.
  input->OnPointDraw.Add(this, [&](const std::vector<Vector2>* pts) {
    lastLive = pts ? *pts : std::vector<Vector2>{};
  });
  Pointer({0, 0}, true);
  Pointer({0.23f, 0}, true);
  ASSERT_TRUE(input->stroke.has_value());
  // The 0.23 move yields four whole steps of 0.05 past the press point. The remaining 0.03 is not
  // stored, and prevPos stays at the last kept point, 0.20, from which the next event measures.
  ExpectPoints(*input->stroke, {{0, 0}, {0.05f, 0}, {0.10f, 0}, {0.15f, 0}, {0.20f, 0}},
               "0.23 drawn");
  EXPECT_NEAR(input->prevPos.x, 0.20f, 1e-6f);
  ExpectPoints(lastLive, {{0, 0}, {0.05f, 0}, {0.10f, 0}, {0.15f, 0}, {0.20f, 0}, {0.23f, 0}},
               "the live array ends at the pointer");
  Pointer({0.33f, 0}, true);
  ExpectPoints(*input->stroke,
               {{0, 0}, {0.05f, 0}, {0.10f, 0}, {0.15f, 0}, {0.20f, 0}, {0.25f, 0}, {0.30f, 0}},
               "the 0.03 left over counts toward the next point");
  // The handler captures a local by reference, so it is removed before that local goes out of
  // scope.
  input->OnPointDraw.Remove(this);
}

TEST_F(DrawInputTest, DragThatNeverLeavesItsPressPointIsDropped) {
  int dropped = 0;
  input->OnPointDraw.Add(this, [&](const std::vector<Vector2>* pts) { dropped += pts == nullptr; });
  UseTargets({Horizontal()});
  input->SetMethod(MM::SqrDistanceMatchingMethod);
  // At 400 pixels per unit the pointer ends 18 pixels from the press: enough to begin a drag, yet
  // short of the 20 pixels that one spacing step needs.
  Drag({{0, 0},
        {0.03f, 0},
        {0.045f, 0}});  // a real drag (beyond the 5-pixel threshold), under 0.05 units
  EXPECT_FALSE(input->stroke.has_value());
  // The list may not exist yet or may exist empty; both mean that no stroke was finished.
  EXPECT_TRUE(!input->strokeList || input->strokeList->empty());
  EXPECT_EQ(dropped, 1) << "listeners clear their live stroke";
  EXPECT_TRUE(casts.empty()) << "nothing was drawn, so nothing is cast";
  input->OnPointDraw.Remove(this);
}

TEST_F(DrawInputTest, PointsOutsideThePanelAreSkippedAndTheWayBackIsSpaced) {
  UseTargets({Horizontal()});
  input->SetMethod(MM::SqrDistanceMatchingMethod);
  Pointer({0, 0}, true);
  Pointer({0.12f, 0}, true);
  // The panel is 500 pixels wide and centred, so its edge lies 250 / 400 = 0.625 units out, and
  // 0.9 is well past it.
  Pointer({0.9f, 0}, true);  // beyond the panel's edge at 0.625
  Pointer({0.9f, 0.3f}, true);
  EXPECT_TRUE(casts.empty()) << "leaving the panel mid-stroke casts nothing";
  Pointer({0.1f, 0.28f}, true);
  // The last point kept inside is (0.10, 0), so the return to (0.1, 0.28) is spaced straight up
  // from there. Five steps reach 0.25 and 0.03 is left over. Nothing from the two outside
  // positions appears.
  ExpectPoints(*input->stroke,
               {{0, 0},
                {0.05f, 0},
                {0.10f, 0},
                {0.10f, 0.05f},
                {0.10f, 0.10f},
                {0.10f, 0.15f},
                {0.10f, 0.20f},
                {0.10f, 0.25f}},
               "back inside: straight from the last point kept");
  Pointer({0.1f, 0.28f}, false);
  // One cast leaves two records, since the fixture listens to both the static and the instance
  // event.
  ASSERT_EQ(casts.size(), 2u) << "the release casts once the stroke has ended";
}

TEST_F(DrawInputTest, EndOfDragAddsThePointerUnspacedAndCastsTheFinishedStroke) {
  UseTargets({Horizontal(), Vertical()});
  input->SetMethod(MM::SqrDistanceDTWMatchingMethod);
  // The handler keeps the stroke pointers, to compare identity with the casted glyph, and also a
  // copy of the points, to compare positions.
  std::vector<std::vector<StrokePtr>> finished;
  std::vector<Vector2> drawn;  // as finished: the cast later normalises the shared stroke in place
  input->OnStrokeDraw.Add(this, [&](const std::vector<StrokePtr>& s) {
    finished.push_back(s);
    drawn = s.back()->points;
  });
  Pointer({-0.3f, 0.1f}, true);
  // The move covers 0.62 units, so twelve steps of 0.05 end at 0.30. The release then adds 0.32
  // itself, only 0.02 further on.
  Pointer({0.32f, 0.1f}, true);
  Pointer({0.32f, 0.1f}, false);
  ASSERT_EQ(finished.size(), 1u);
  ASSERT_EQ(finished[0].size(), 1u);
  EXPECT_NEAR(drawn.back().x, 0.32f, 1e-5f) << "the end position, without spacing";
  EXPECT_NEAR(drawn[drawn.size() - 2].x, 0.30f, 1e-5f);
  ASSERT_EQ(casts.size(), 2u);
  EXPECT_EQ(casts[0].index, 0);
  ASSERT_TRUE(input->castedGlyph);
  EXPECT_EQ(input->castedGlyph->name, "NewGlyph [DrawPanel]");
  EXPECT_EQ(input->castedGlyph->strokes[0], finished[0][0]) << "the glyph shares the drawn stroke";
  EXPECT_TRUE(input->strokeList->empty()) << "a cast empties the drawing";
  input->OnStrokeDraw.Remove(this);
}

TEST_F(DrawInputTest, PressAndReleaseWithoutADragCastsWhatIsFinished) {
  UseTargets({Horizontal(), MakeGlyph("Plus", {{{0, 0}, {1, 0}}, {{0.5f, -0.5f}, {0.5f, 0.5f}}})});
  input->SetMethod(MM::SqrDistanceMatchingMethod);
  // Nothing drawn: a tap raises nothing.
  Pointer({0, 0}, true);
  Pointer({0, 0}, false);
  EXPECT_TRUE(casts.empty());
  // Finished strokes wait for the cast and go out together, in drawing order.
  input->strokeList = std::vector<StrokePtr>{MakeStroke({{-0.4f, 0}, {0.4f, 0}}),
                                             MakeStroke({{0, -0.4f}, {0, 0.4f}})};
  // The cast empties strokeList, so the pointer is saved now to show afterwards that the glyph
  // took this very stroke.
  StrokePtr first = (*input->strokeList)[0];
  Pointer({0.1f, 0.1f}, true);
  Pointer({0.1f, 0.1f}, false);
  ASSERT_EQ(casts.size(), 2u);
  // Methods give no match when stroke counts differ, so index 0, with its single stroke, cannot
  // win.
  EXPECT_EQ(casts[0].index, 1) << "two strokes: the two-stroke glyph";
  ASSERT_EQ(input->castedGlyph->Length(), 2);
  EXPECT_EQ(input->castedGlyph->strokes[0], first);
  // The same frame has nothing left for a second trigger.
  EXPECT_FALSE(input->Cast());
}

TEST_F(DrawInputTest, LeavingThePanelWithoutAStrokeCasts) {
  UseTargets({Horizontal()});
  input->SetMethod(MM::SqrDistanceMatchingMethod);
  input->strokeList = std::vector<StrokePtr>{MakeStroke({{-0.4f, 0}, {0.4f, 0}})};
  // With the button up no drag begins, so this exit casts the finished stroke. Leaving with a
  // stroke in progress does not cast.
  Pointer({0, 0}, false);     // hover in
  Pointer({0.9f, 0}, false);  // and out
  ASSERT_EQ(casts.size(), 2u);
  EXPECT_EQ(casts[0].index, 0);
}

TEST_F(DrawInputTest, OtherButtonsDrawNothing) {
  UseTargets({Horizontal()});
  input->SetMethod(MM::SqrDistanceMatchingMethod);
  for (Vector2 p : {Vector2{0, 0}, Vector2{0.3f, 0}}) {
    // Pointer() always sends the left button, -1, so this test injects -2 itself and steps a frame
    // after each move.
    engine::EventSystem::InjectPointer(-2, ToScreen(p), true);
    Step();
  }
  EXPECT_FALSE(input->stroke.has_value());
  engine::EventSystem::InjectPointer(-2, ToScreen({0.3f, 0}), false);
  Step();
  EXPECT_TRUE(!input->strokeList || input->strokeList->empty());
  EXPECT_TRUE(casts.empty());
}

// What a cast raises, by situation.
TEST_F(DrawInputTest, CastEventsFollowTheSituation) {
  // When raised is false the index and valid columns are not read. An index of -1 means the events
  // are raised with a null match, so valid is not read there either.
  struct Case {
    const char* situation;
    MM method;
    SG generator;
    bool withSet;
    std::vector<GlyphPtr> targets;
    bool raised;
    int index;
    bool valid;
  };
  GlyphPtr twoStrokes = MakeGlyph("Equals", {{{0, 0}, {1, 0}}, {{0, 0.5f}, {1, 0.5f}}});
  GlyphPtr wave = MakeGlyph("Wave", {{{0, 0}, {0.25f, 0.5f}, {0.5f, 0}, {0.75f, 0.5f}, {1, 0}}});
  // The rows separate two outcomes. Without a buildable method or a target set no event is raised.
  // With both present the events are raised even if nothing matches, and then carry -1.
  const Case cases[] = {
      {"no method kind", MM::None, SG::None, true, {Horizontal()}, false, 0, false},
      {"a kind outside the enumeration",
       static_cast<MM>(7),
       SG::None,
       true,
       {Horizontal()},
       false,
       0,
       false},
      {"Legendre without a series",
       MM::LegendreMatchingMethod,
       SG::None,
       true,
       {Horizontal()},
       false,
       0,
       false},
      {"no target set", MM::SqrDistanceMatchingMethod, SG::None, false, {}, false, 0, false},
      {"an empty set", MM::SqrDistanceMatchingMethod, SG::None, true, {}, true, -1, false},
      {"only two-stroke targets",
       MM::SqrDistanceDTWMatchingMethod,
       SG::None,
       true,
       {twoStrokes},
       true,
       -1,
       false},
      {"the cheapest of several",
       MM::SqrDistanceDTWMatchingMethod,
       SG::None,
       true,
       {Vertical(), nullptr, Horizontal()},
       true,
       2,
       true},
      {"a best target over the threshold",
       MM::SqrDistanceMatchingMethod,
       SG::None,
       true,
       {wave},
       true,
       0,
       false},
      {"Legendre over a series",
       MM::LegendreMatchingMethod,
       SG::LegendreSeries,
       true,
       {Vertical(), Horizontal()},
       true,
       1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    // One draw input serves all rows, so records are dropped and generator, method and targets are
    // set again for each.
    casts.clear();
    // The generator is set before the method because SetMethod builds the method object at once,
    // and the Legendre kind can only be built with a series.
    input->generator = c.generator;
    input->SetMethod(c.method);
    if (c.withSet)
      UseTargets(c.targets);
    else
      input->targetGlyphSet = nullptr;
    Drag({{-0.3f, 0}, {0.3f, 0}});
    if (!c.raised) {
      EXPECT_TRUE(casts.empty());
      EXPECT_TRUE(input->castedGlyph) << "the drawing is still taken";
      continue;
    }
    ASSERT_EQ(casts.size(), 2u);
    EXPECT_EQ(casts[0].event, "static") << "the game-wide event goes first";
    EXPECT_EQ(casts[1].event, "instance");
    EXPECT_EQ(casts[0].index, c.index);
    EXPECT_EQ(casts[1].index, c.index);
    EXPECT_EQ(casts[0].match, casts[1].match) << "both events carry the same match";
    // A cast without a match also resets currentMatch, so the previous row's result does not
    // linger.
    EXPECT_EQ(input->currentMatch, c.index == -1 ? nullptr : casts[0].match);
    if (c.index == -1) {
      EXPECT_EQ(casts[0].match, nullptr);
    } else {
      ASSERT_NE(casts[0].match, nullptr);
      // The set member is the one the fixture made for this row, so the index can be checked
      // against the glyph the match points to.
      EXPECT_EQ(casts[0].match->target, set->glyphs[static_cast<size_t>(c.index)]);
      EXPECT_EQ(casts[0].match->Valid(), c.valid) << "cost " << casts[0].match->cost;
    }
  }
}

TEST_F(DrawInputTest, ADestroyedTargetSetRaisesNothing) {
  input->SetMethod(MM::SqrDistanceMatchingMethod);
  auto doomed = std::make_shared<GlyphSet>("Doomed", GlyphArray{Horizontal()});
  // The target is assigned while alive and destroyed afterwards, so the cast meets a handle whose
  // object died in between, not one that was never set.
  input->targetGlyphSet = doomed.get();
  engine::Object::DestroyImmediate(
      doomed.get());  // dead for every handle; memory stays with its owner
  Drag({{-0.3f, 0}, {0.3f, 0}});
  EXPECT_TRUE(casts.empty());
}

TEST_F(DrawInputTest, PerformCastRejudgesTheLastDrawingAndClearInputKeepsTheResult) {
  UseTargets({Horizontal()});
  input->SetMethod(MM::SqrDistanceMatchingMethod);
  // Recasting needs an earlier casted glyph to fall back on, and there is none yet.
  input->PerformCast(true);
  EXPECT_TRUE(casts.empty()) << "nothing drawn and nothing cast before";
  Drag({{-0.3f, 0}, {0.3f, 0}});
  ASSERT_EQ(casts.size(), 2u);
  GlyphPtr drawn = input->castedGlyph;
  // SetThreshold has no effect without this override.
  input->overrideThreshold = true;
  input->SetThreshold(0);
  // The drag's own cast already emptied the stroke list, so without recast there is nothing to
  // judge.
  input->PerformCast(false);
  EXPECT_EQ(casts.size(), 2u) << "without recast an empty drawing casts nothing";
  input->PerformCast(true);
  ASSERT_EQ(casts.size(), 4u);
  // Records 0 and 1 belong to the drag; record 2 is the static event of the recast, and its source
  // is the same glyph object as before.
  EXPECT_EQ(casts[2].match->source, drawn);
  EXPECT_EQ(casts[2].match->threshold, 0.0f) << "judged with the new threshold";

  Pointer({0, 0}, true);
  Pointer({0.2f, 0}, true);
  // ClearInput now has both a stroke in progress and a finished one to remove. The list can be
  // dereferenced because the earlier cast left it present but empty.
  input->strokeList->push_back(MakeStroke({{0, 0}, {1, 1}}));
  input->ClearInput();
  EXPECT_FALSE(input->stroke.has_value());
  EXPECT_TRUE(input->strokeList->empty());
  EXPECT_EQ(input->castedGlyph, drawn);
  EXPECT_EQ(input->currentMatch, casts[2].match);
  // The button is still down from before the clearing, so this release ends a drag whose stroke is
  // gone; neither a stroke nor a cast may follow.
  Pointer({0.2f, 0}, false);
  EXPECT_EQ(casts.size(), 4u) << "the cleared stroke does not come back at the release";
}

TEST_F(DrawInputTest, PropertiesClampAndRebuildTheMethod) {
  // Threshold: only with the override, never below 0.
  input->SetMethod(MM::SqrDistanceMatchingMethod);
  // Without the override the call is ignored, and both the field and the value read back stay at
  // 0.09.
  input->SetThreshold(0.5f);
  EXPECT_FLOAT_EQ(input->threshold, 0.09f);
  EXPECT_FLOAT_EQ(input->Threshold(), 0.09f);
  input->overrideThreshold = true;
  input->SetThreshold(-1);
  EXPECT_EQ(input->threshold, 0.0f);
  // The clamped value goes to the live method object too, not just to the field.
  EXPECT_EQ(input->method()->threshold, 0.0f);
  input->SetThreshold(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(input->threshold, 0.0f);
  input->SetThreshold(0.2f);
  input->SetMethod(MM::SqrDistanceDTWMatchingMethod);
  EXPECT_FLOAT_EQ(input->method()->threshold, 0.2f) << "a new method takes the override";
  input->overrideThreshold = false;

  // Reading without a method object falls back to the kind's own threshold.
  input->matchingMethod = MM::LegendreMatchingMethod;
  input->generator = SG::None;
  // With no series the build fails and leaves no method object, which is the state the fallback
  // below needs.
  input->SetMethod(MM::LegendreMatchingMethod);
  EXPECT_EQ(input->method(), nullptr);
  EXPECT_FLOAT_EQ(input->Threshold(), 1.6f);
  input->SetSeriesGenerator(SG::LegendreSobolevSeries);
  ASSERT_NE(input->method(), nullptr) << "a series makes the Legendre method buildable";
  EXPECT_FLOAT_EQ(input->Threshold(), 1.6f);
  // A negative factor is clamped to 0. The built method depends on the factor, so changing it
  // discards the object instead of updating it.
  input->SetSobolevFactor(-3);
  EXPECT_EQ(input->sf, 0.0f);
  EXPECT_EQ(input->method(), nullptr) << "dropped, rebuilt at the next cast";
  input->SetSobolevFactor(2);
  // Setting the method again rebuilds it at once, so the alpha check below has an object that
  // could be dropped.
  input->SetMethod(MM::LegendreMatchingMethod);
  EXPECT_NE(input->method(), nullptr);
  input->SetAlpha(0.3f);
  EXPECT_NE(input->method(), nullptr) << "alpha does not concern the Legendre method";

  // Alpha: clamped; the memory methods take it at build time.
  input->SetMethod(MM::SqrMemoryMatchingMethod);
  // Alpha is clamped to 1. The memory method keeps constants computed from alpha when it is built,
  // so the old object is discarded.
  input->SetAlpha(2);
  EXPECT_EQ(input->alpha, 1.0f);
  EXPECT_EQ(input->method(), nullptr);
  UseTargets({Horizontal()});
  Drag({{-0.3f, 0}, {0.3f, 0}});
  auto* memory = dynamic_cast<SqrMemoryMatchingMethod*>(input->method());
  ASSERT_NE(memory, nullptr) << "rebuilt by the cast";
  // The halved symmetric cost expands to 0.5 * (1 + alpha^2) times the sum of the squared lengths,
  // less 2 * alpha times the dot product. At alpha 1 those factors are 1 and 2, which shows that
  // the clamped value was used and not 2.
  EXPECT_FLOAT_EQ(memory->half1PlusSqrAlpha, 1.0f);
  EXPECT_FLOAT_EQ(memory->half4TimesAlpha, 2.0f);
  input->SetAlpha(-0.5f);
  EXPECT_EQ(input->alpha, 0.0f);

  // Unknown kinds build nothing but are kept.
  input->SetMethod(static_cast<MM>(9));
  EXPECT_EQ(input->method(), nullptr);
  EXPECT_EQ(static_cast<int>(input->Method()), 9);
  // A kind that cannot be built has no threshold of its own to offer, so reading falls back to the
  // field.
  EXPECT_FLOAT_EQ(input->Threshold(), input->threshold);
}

TEST_F(DrawInputTest, StartBuildsTheSceneMethodAndDebugDrawingShowsTheDrawing) {
  // Writing the field directly, unlike SetMethod, builds nothing by itself, so the object found
  // after the first frame was built by that frame.
  input->matchingMethod = MM::SqrDistanceDTWMatchingMethod;
  Step();
  EXPECT_NE(input->method(), nullptr);
  UseTargets({Horizontal()});
  Drag({{-0.3f, 0}, {0.3f, 0}});
  // Gizmos are switched on only after the drag, so the next frame draws the finished result: the
  // casted glyph, its match and the panel outline.
  engine::Debug::SetGizmosEnabled(true);
  Step();
  int red = 0, blue = 0, grey = 0;
  for (const engine::Gizmo& g : engine::Debug::Gizmos()) {
    // Each comparison adds 0 or 1, so the sums count the lines of each colour. Red and blue need
    // only be present, while the outline must have exactly one line per side.
    red += g.color == engine::Color::red();
    blue += g.color == engine::Color::blue();
    grey += g.color == engine::Color{0.8f, 0.8f, 0.8f, 1};
  }
  EXPECT_GT(red, 0) << "the casted glyph";
  EXPECT_GT(blue, 0) << "the matched target";
  EXPECT_EQ(grey, 4) << "the drawing area's outline";
}

}  // namespace
