// Drawers and display helpers: what each graphic shows during drawing, the morph frames, the red
// fade of a rejected drawing, and the result label.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "glyphs/drawing/CapStretchStrokeGraphic.h"
#include "glyphs/drawing/GlyphDisplay.h"
#include "glyphs/drawing/GlyphDrawer.h"
#include "glyphs/drawing/RepeatStrokeGraphic.h"
#include "glyphs/drawing/SampleGlyphDrawer.h"
#include "glyphs/drawing/SampleListener.h"
#include "tests/glyphs/drawing/DrawWorld.h"

namespace {

using namespace drawtest;
using MM = GlyphDrawInput::Matching_Method;

// The points a graphic shows, by value (lerp strokes are reused in place between frames).
using Shown = std::vector<std::vector<Vector2>>;
// Copies the point lists out, so a picture taken in one frame stays fixed while the graphic moves
// on. A null graphic and a graphic without strokes both give an empty result, so callers that need
// a picture must check for empty before indexing.
Shown ShownBy(const StrokeGraphic* g) {
  Shown out;
  if (g && g->strokes())
    for (const StrokePtr& s : *g->strokes()) out.push_back(s->points);
  return out;
}
// Gives a glyph in the same form as ShownBy, so the two compare with == and no tolerance: a morph
// has reached its glyph only when each coordinate is exactly equal.
Shown PointsOf(const Glyph& g) {
  Shown out;
  for (const StrokePtr& s : g.strokes) out.push_back(s->points);
  return out;
}

// Two one-stroke targets, a horizontal and a vertical line, are installed after the base world
// exists, because the panel and the input come from there. Tests drive the input with Pointer,
// Drag and Step, then read the graphics and the recorded casts.
class DrawerTest : public DrawWorld {
 protected:
  void SetUp() override {
    DrawWorld::SetUp();
    UseTargets(
        {MakeGlyph("Horizontal", {{{0, 0}, {1, 0}}}), MakeGlyph("Vertical", {{{0, 0}, {0, 1}}})});
    input->SetMethod(MM::SqrDistanceDTWMatchingMethod);
    GlyphDrawer::hasTargetsSource = nullptr;
  }
  void TearDown() override {
    // The hook is static and one test stores a lambda that refers to a local variable, so it must
    // not outlive that test.
    GlyphDrawer::hasTargetsSource = nullptr;
    DrawWorld::TearDown();
  }
  StrokeGraphic* Graphic(const std::string& name) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, panel->transform());
    rt->SetSizeDelta({400, 400});
    return rt->gameObject()->AddComponent<CapStretchStrokeGraphic>();
  }
  // Frames of `dt` until the target graphic shows `final`; counts the different pictures before.
  int CountMorphFrames(const StrokeGraphic* target, const Shown& final, float dt = 0.01f) {
    // The comparison with `final` comes before the count, so the end picture is left out and the
    // picture already on show at the call is counted first.
    int frames = 0;
    Shown last;
    // A bound of 1000 steps, 10 seconds at the default dt. A morph that never lands on `final`
    // returns -1, which fails the caller's comparison instead of hanging.
    for (int i = 0; i < 1000; ++i) {
      Shown now = ShownBy(target);
      if (now == final) return frames;
      // A picture repeated over several frames counts once and an empty graphic does not count, so
      // the result is the number of distinct morph steps and not of engine frames.
      if (now != last && !now.empty()) ++frames;
      last = now;
      Step(dt);
    }
    return -1;
  }
};

TEST_F(DrawerTest, GlyphDrawerFollowsTheDrawingAndMorphsIn25Frames) {
  auto* drawer = Create("Drawer")->AddComponent<GlyphDrawer>();
  drawer->glyphInput = input;
  drawer->targetGlyphGraphic = Graphic("Target");
  drawer->castedGlyphGraphic = Graphic("Casted");
  drawer->currentGlyphGraphic = Graphic("Current");
  drawer->currentStrokeGraphic = Graphic("Stroke");
  Step();           // Start subscribes
  drawer->Start();  // a second start must not double the drawing callbacks
  EXPECT_EQ(input->OnStrokeDraw.Count(), 1);
  EXPECT_EQ(input->OnPointDraw.Count(), 1);

  Pointer({-0.3f, 0.02f}, true);
  Pointer({0.3f, 0.02f}, true);
  ASSERT_FALSE(drawer->currentStrokeGraphic->IsClear()) << "the stroke in progress is shown";
  EXPECT_EQ(ShownBy(drawer->currentStrokeGraphic)[0].back().x, 0.3f) << "up to the live pointer";
  Pointer({0.3f, 0.02f}, false);  // ends the stroke and casts it
  EXPECT_TRUE(drawer->currentStrokeGraphic->IsClear());
  EXPECT_TRUE(drawer->currentGlyphGraphic->IsClear()) << "cleared by the cast";
  // One drawing leaves two entries in the record; the match is read from the second.
  ASSERT_EQ(casts.size(), 2u);
  GlyphMatchPtr match = casts[1].match;
  ASSERT_TRUE(match);
  // Counting has to begin right after the release, or the first pictures are missed. The 25
  // pictures are t = 0, 0.04, 0.08 and so on up to 0.96; the next one is the target itself.
  EXPECT_EQ(CountMorphFrames(drawer->targetGlyphGraphic, PointsOf(*match->target)), 25)
      << "t = 0 .. 0.96";
  EXPECT_EQ(ShownBy(drawer->castedGlyphGraphic), PointsOf(*match->source))
      << "the drawing is kept beside it";

  // A stroke dropped mid-way clears the live graphic; a new drawing hides the kept one.
  Pointer({0, 0}, true);
  Pointer({0.2f, 0}, true);
  // Checked while the pointer is still down: the kept drawing goes when a new one begins, not when
  // it is cast.
  EXPECT_TRUE(drawer->castedGlyphGraphic->IsClear());
  // Cuts the input's own stroke down to one point, so the release drops it. The live graphic must
  // be cleared on this path too, or the abandoned line would stay on screen.
  input->stroke->resize(1);
  Pointer({0.2f, 0}, false);
  EXPECT_TRUE(drawer->currentStrokeGraphic->IsClear());
}

TEST_F(DrawerTest, GlyphDrawerMorphsOnlyWhenTheCastHitSomething) {
  auto* drawer = Create("Drawer")->AddComponent<GlyphDrawer>();
  drawer->glyphInput = input;
  drawer->targetGlyphGraphic = Graphic("Target");
  drawer->castedGlyphGraphic = Graphic("Casted");
  Step();
  bool hit = false;
  // The flag is captured by reference, so changing `hit` later changes the answer without
  // installing a new function.
  GlyphDrawer::hasTargetsSource = [&] { return hit; };
  // The graphic is filled beforehand, so finding it clear after the cast proves that the drawer
  // emptied it and not merely that nothing was ever shown.
  drawer->targetGlyphGraphic->SetStrokes(std::vector<StrokePtr>{MakeStroke({{0, 0}, {1, 1}})});
  Drag({{-0.3f, 0}, {0.3f, 0}});
  EXPECT_TRUE(drawer->targetGlyphGraphic->IsClear()) << "no ball targeted: nothing morphs";
  EXPECT_EQ(drawer->runningCoroutines(), 0);
  // A match above its threshold still morphs while the flag says targets were hit.
  hit = true;
  input->overrideThreshold = true;
  input->SetThreshold(0);
  // The line is tilted, so its cost against the horizontal target is above the zero threshold and
  // the match is not valid. The morph that starts anyway shows that the hook decides here, not the
  // threshold.
  Drag({{-0.3f, 0.1f}, {0.3f, -0.1f}});
  ASSERT_FALSE(casts.back().match->Valid());
  EXPECT_EQ(drawer->runningCoroutines(), 1);
}

TEST_F(DrawerTest, SampleDrawerMorphsFromTheDrawingsPlaceIn20FramesThenFadesWhite) {
  engine::Material draw(engine::ShaderKind::Unlit), morphMat(engine::ShaderKind::Unlit);
  auto* drawer = Create("Sample")->AddComponent<SampleGlyphDrawer>();
  drawer->glyphInput = input;
  drawer->targetGlyphGraphic = Graphic("Target");
  drawer->currentGlyphGraphic = Graphic("Current");
  drawer->currentStrokeGraphic = Graphic("Stroke");
  drawer->drawMaterial = &draw;
  drawer->morphMaterial = &morphMat;
  // With a straight curve from (0, 0) to (1, 1) the blend equals the time, so each frame gives a
  // new picture. A curve with a flat stretch would repeat pictures, and CountMorphFrames would
  // count fewer.
  drawer->morph = engine::AnimationCurve::Linear(0, 0, 1, 1);
  Step();
  ASSERT_NE(drawer->drawMaterial.get(), &draw) << "private copies";
  // Compared with the fields as they stand after Start, which by now hold the copies. A graphic
  // still carrying the original would miss changes made to the copy.
  EXPECT_EQ(drawer->currentGlyphGraphic->material(), drawer->drawMaterial.get());
  EXPECT_EQ(drawer->targetGlyphGraphic->material(), drawer->morphMaterial.get());

  Pointer({0.1f, 0.2f}, true);
  Pointer({0.5f, 0.2f}, true);
  Pointer({0.5f, 0.2f}, false);
  // The stroke runs from x = 0.1 to 0.5, hence a left edge of 0.1 and a width of 0.4. The morph
  // uses this rectangle to place its first frame.
  EXPECT_NEAR(drawer->drawingBounds.xMin(), 0.1f, 1e-5f);
  EXPECT_NEAR(drawer->drawingBounds.width, 0.4f, 1e-5f);
  ASSERT_EQ(casts.size(), 2u);
  GlyphMatchPtr match = casts[1].match;
  ASSERT_TRUE(match && match->Valid());
  // First frame (b = 0): the lerp strokes at the drawing's place and size.
  Shown first = ShownBy(drawer->targetGlyphGraphic);
  ASSERT_FALSE(first.empty());
  EXPECT_NEAR(first[0].front().x, 0.1f, 1e-4f);
  EXPECT_NEAR(first[0].back().x, 0.5f, 1e-4f);
  EXPECT_NEAR(first[0].front().y, 0.2f, 1e-4f);
  // The b = 0 picture checked above is the first of the 20, so the blend advances by 0.05 a frame:
  // 0, 0.05 and so on up to 0.95.
  EXPECT_EQ(CountMorphFrames(drawer->targetGlyphGraphic, PointsOf(*match->target)), 20);
  // Then the glyph fades to white on real time and is cleared after 1.5 x the fade.
  StepFor(0.5f);
  // This check and the next bracket the moment of clearing: the glyph is still shown after 0.5 s
  // and gone by 0.8 s.
  EXPECT_FALSE(drawer->targetGlyphGraphic->IsClear());
  StepFor(0.3f);
  EXPECT_TRUE(drawer->targetGlyphGraphic->IsClear());
  EXPECT_EQ(drawer->targetGlyphGraphic->canvasRendererColor(), engine::Color::white());
}

TEST_F(DrawerTest, SampleDrawerFadesARejectedDrawingRed) {
  auto* drawer = Create("Sample")->AddComponent<SampleGlyphDrawer>();
  drawer->glyphInput = input;
  drawer->targetGlyphGraphic = Graphic("Target");
  drawer->currentGlyphGraphic = Graphic("Current");
  Step();
  // A cost equal to the threshold is not strictly below it: rejected here.
  input->overrideThreshold = true;
  input->SetThreshold(0);
  // The drawing is planted in the input instead of being dragged, so it has exactly two points.
  // Place and size do not count in the match, so a line from -0.4 to 0.4 equals the 0 to 1 target
  // at cost 0.
  input->strokeList = std::vector<StrokePtr>{MakeStroke({{-0.4f, 0}, {0.4f, 0}})};
  drawer->currentGlyphGraphic->SetStrokes(*input->strokeList);
  // A press and release on one spot adds no stroke; it only makes the input cast the planted list.
  Pointer({0, 0}, true);
  Pointer({0, 0}, false);
  ASSERT_EQ(casts.size(), 2u);
  ASSERT_EQ(casts[1].match->cost, 0.0f) << "an exact copy of the target";
  EXPECT_TRUE(drawer->targetGlyphGraphic->IsClear());
  EXPECT_FALSE(drawer->currentGlyphGraphic->IsClear()) << "the drawing stays while it fades";
  engine::Time::SetTimeScale(0.5f);  // the fade runs on real time
  // A quarter second is half of the 0.5 s fade. Had the fade followed the halved time scale, only
  // a quarter of it would be done and green would stand near 0.75.
  StepFor(0.25f);
  engine::Color mid = drawer->currentGlyphGraphic->canvasRendererColor();
  // Red stays at 1 throughout; the tint comes from green falling from 1 to 0.
  EXPECT_FLOAT_EQ(mid.r, 1);
  EXPECT_NEAR(mid.g, 0.5f, 0.05f) << "half way to red after half the fade";
  EXPECT_FLOAT_EQ(mid.a, 1) << "alpha is left out of the fade";
  engine::Time::SetTimeScale(1);
  StepFor(0.3f);
  EXPECT_NEAR(drawer->currentGlyphGraphic->canvasRendererColor().g, 0, 1e-4f);
  EXPECT_FALSE(drawer->currentGlyphGraphic->IsClear()) << "cleared after 0.75 s of game time";
  // Game time is now about 0.125 + 0.3 + 0.4 = 0.825 s, past the 0.75 s wait; before this step it
  // stood near 0.425 s.
  StepFor(0.4f);
  EXPECT_TRUE(drawer->currentGlyphGraphic->IsClear());
  // The tint must go back to white with the clearing, or the next drawing on this graphic would
  // appear red.
  EXPECT_EQ(drawer->currentGlyphGraphic->canvasRendererColor(), engine::Color::white());
}

TEST_F(DrawerTest, DrawersListenOnlyWhileEnabledAndADestroyedOneIsNeverCalled) {
  // Under ASan, a draw input calling into its freed drawer is a heap-use-after-free.
  struct Kind {
    const char* name;
    // Each maker fills only the pointer of its own kind and returns the same object as a
    // Behaviour. The loop enables and destroys through the base type and uses the non-null pointer
    // to find the live graphic.
    std::function<engine::Behaviour*(GlyphDrawer*&, SampleGlyphDrawer*&)> make;
  };
  const Kind kinds[] = {
      {"GlyphDrawer",
       [&](GlyphDrawer*& d, SampleGlyphDrawer*&) {
         d = Create("Drawer")->AddComponent<GlyphDrawer>();
         d->glyphInput = input;
         d->currentStrokeGraphic = Graphic("Stroke");
         return d;
       }},
      {"SampleGlyphDrawer",
       [&](GlyphDrawer*&, SampleGlyphDrawer*& d) {
         d = Create("Sample")->AddComponent<SampleGlyphDrawer>();
         d->glyphInput = input;
         d->currentStrokeGraphic = Graphic("Stroke");
         return d;
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    GlyphDrawer* plain = nullptr;
    SampleGlyphDrawer* sample = nullptr;
    engine::Behaviour* drawer = kind.make(plain, sample);
    StrokeGraphic* live =
        plain ? plain->currentStrokeGraphic.get() : sample->currentStrokeGraphic.get();
    Step();  // starts and listens

    drawer->SetEnabled(false);
    Pointer({-0.3f, 0}, true);
    Pointer({0.3f, 0}, true);
    EXPECT_TRUE(live->IsClear()) << "a disabled drawer does not follow the drawing";
    // Ends the stroke the disabled drawer ignored, so the next press starts a new one and the
    // check after enabling sees only fresh points.
    Pointer({0.3f, 0}, false);

    drawer->SetEnabled(true);
    Pointer({-0.3f, 0}, true);
    Pointer({0.3f, 0}, true);
    EXPECT_FALSE(live->IsClear()) << "enabled again, it follows the drawing";
    Pointer({0.3f, 0}, false);

    engine::Object::DestroyImmediate(drawer->gameObject());
    // Both kinds share one input, so the counts return to 0 only if the drawer took its callbacks
    // off when destroyed. The second pass relies on starting from there.
    EXPECT_EQ(input->OnPointDraw.Count(), 0);
    EXPECT_EQ(input->OnStrokeDraw.Count(), 0);
    Drag({{-0.3f, 0.1f}, {0, 0}, {0.3f, -0.1f}});
    EXPECT_EQ(casts.back().event, "instance") << "the cast still reaches the other listeners";
    // Without this, an entry left by the first pass could satisfy the check on casts.back() in the
    // second.
    casts.clear();
  }
}

TEST_F(DrawerTest, SampleListenerNamesTheGlyphOrSaysMatchNotFound) {
  auto* label = engine::RectTransform::Create("Result", panel->transform())
                    ->gameObject()
                    ->AddComponent<engine::Text>();
  auto* listener = Create("Listener")->AddComponent<SampleListener>();
  listener->result = label;
  GlyphPtr target = set->glyphs[0];
  // The last two numbers are cost and threshold. A cost of 0.2 against 0.09 is refused, while 0.09
  // against 0.09 is accepted, unlike in the sample drawer. NaN compares false with everything, so
  // it must end as not found.
  struct Case {
    GlyphMatchPtr match;
    const char* text;
  } cases[] = {
      {nullptr, "Match not found"},
      {std::make_shared<GlyphMatch>(target, target, std::vector<StrokeMatch>{}, 0.2f, 0.09f),
       "Match not found"},
      {std::make_shared<GlyphMatch>(target, target, std::vector<StrokeMatch>{}, 0.09f, 0.09f),
       "Horizontal"},
      {std::make_shared<GlyphMatch>(target, target, std::vector<StrokeMatch>{}, std::nanf(""),
                                    0.09f),
       "Match not found"},
  };
  for (const Case& c : cases) {
    // Neighbouring cases expect the same text, so the label is reset to keep an old answer from
    // passing for a new one.
    label->SetText("-");
    listener->GlyphCastResult(0, c.match);
    EXPECT_EQ(label->text(), c.text) << (c.match ? c.match->cost : -1.0f);
  }
}

TEST_F(DrawerTest, GlyphDisplayShowsItsGlyphOrSaysWhatIsMissing) {
  std::vector<std::string> errors;
  auto previous = engine::Log::SetSink([&](engine::LogLevel level, const std::string& m) {
    if (level == engine::LogLevel::Error) errors.push_back(m);
  });
  auto* lonely = Create("Lonely")->AddComponent<GlyphDisplay>();  // enabling rebuilds too
  lonely->SetGlyph(set->glyphs[0]);
  // One error comes from enabling the component and one from SetGlyph, so index 1 is the message
  // of the explicit call.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "glyphs: A stroke graphic component is required to display the glyph.");
  // The sink writes into the local vector, so the previous one is put back before that vector goes
  // out of scope.
  engine::Log::SetSink(previous);

  StrokeGraphic* g = Graphic("Display");
  auto* display = g->gameObject()->AddComponent<GlyphDisplay>();
  EXPECT_TRUE(g->IsClear());
  display->SetGlyph(set->glyphs[1]);
  // The field was never assigned: the display finds the graphic on its own object.
  EXPECT_EQ(display->strokeGraphic.get(), g) << "the graphic beside it";
  EXPECT_EQ(ShownBy(g), PointsOf(*set->glyphs[1]));
  display->SetGlyph(nullptr);
  EXPECT_TRUE(g->IsClear());
}

}  // namespace
