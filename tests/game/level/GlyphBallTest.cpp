// Glyph balls (colour by glyph, own glyph material, lighting, destruction effect) and the glyph
// destroyer's threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/spine/DynamicPallete.h"
#include "glyphs/drawing/StrokeGraphic.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_test {
namespace {

using BallTest = LevelWorld;

// Puts another name on the strokes of an existing glyph. Colour and lighting go by name, so the
// tests can try names such as Zeta without needing a drawn shape for them, and the glyph passed in
// keeps its own name.
GlyphPtr Renamed(const std::string& name, const GlyphPtr& shape) {
  auto g = std::make_shared<Glyph>(name, shape->strokes);
  return g;
}

// 17 is the index for a name that matches no entry exactly: a different case (glyph_sgm), a longer
// name (MGlyph3) or an empty one. MGlyph2 gives 15 and not the 14 of MGlyph, so a match on the
// beginning of the name would not do.
TEST(GlyphColorTable, IndexesByExactName) {
  struct Case {
    const char* name;
    int index;
  } cases[] = {{"Alpha", 0},    {"Sigma", 5},    {"Glyph_Horizontal", 6}, {"WGlyph", 13},
               {"MGlyph", 14},  {"MGlyph2", 15}, {"Glyph_Sgm", 16},       {"glyph_sgm", 17},
               {"MGlyph3", 17}, {"", 17}};
  for (const Case& c : cases) EXPECT_EQ(GlyphBall::GlyphColorIndex(c.name), c.index) << c.name;
}

TEST_F(BallTest, TakesTheColourOfItsGlyphAndKeepsTheBallMaterialsEmission) {
  // The manager comes before the level because its glyphColors supply the ball colours. The table
  // needs at least 18 entries, as the Zeta case reads index 17.
  GameManager* gm = IdleManager(0);
  OpenLevel();
  Step();
  GlyphBall* ball = Chain()->ballList[0].get();
  struct Case {
    GlyphPtr glyph;
    int index;
  } cases[] = {{SetGlyph("Glyph_Horizontal"), 6},
               {Renamed("Glyph_Sgm", SetGlyph("MGlyph")), 16},
               {Renamed("Zeta", SetGlyph("MGlyph")), 17}};
  // The same ball is initialised again for each glyph, so a new colour must replace the last one
  // while the emission stays as the ball material has it.
  for (const Case& c : cases) {
    ball->InitializeGlyphBall(c.glyph);
    engine::Material* own = ball->ballRenderer->material();
    EXPECT_EQ(own->GetColor("_Color"), gm->glyphColors[static_cast<size_t>(c.index)])
        << c.glyph->name;
    EXPECT_EQ(own->GetColor("_EmissionColor"), engine::Color(0.1f, 0.1f, 0.2f, 1)) << c.glyph->name;
  }
  // The shared ball material is untouched.
  EXPECT_EQ(
      engine::AssetRegistry::Load<engine::Material>("materials/Ball.json")->GetColor("_Color"),
      engine::Color::white());
}

TEST_F(BallTest, EveryBallDrawsItsGlyphWithItsOwnMaterial) {
  OpenLevel([] { engine::FindObjectOfType<MoveBalls>()->ballCount = 2; });
  MoveBalls* chain = Chain();
  ASSERT_TRUE(StepUntil([&] { return chain->ballList.size() == 2; }, 200));
  // Both balls get the same glyph, so their materials differ because each ball has its own and not
  // because the glyphs do.
  GlyphPtr glyph = SetGlyph("MGlyph2");
  auto shared = engine::AssetRegistry::Load<engine::Material>("materials/GlyphDraw.json");
  std::vector<engine::Material*> seen;
  for (auto& ref : chain->ballList) {
    GlyphBall* ball = ref.get();
    ball->InitializeGlyphBall(glyph);
    auto* graphic = ball->targetGlyphGraphic.get();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->material(), ball->drawMaterial.get());
    EXPECT_NE(graphic->material(), shared.get());
    EXPECT_EQ(graphic->material()->GetColor("_Color"), shared->GetColor("_Color"));  // a copy of it
    // Empty for the first ball; the second is compared with the first.
    for (engine::Material* m : seen) EXPECT_NE(graphic->material(), m);
    seen.push_back(graphic->material());
    // The glyph's own strokes, shared rather than copied, are on the ball's face.
    ASSERT_TRUE(graphic->strokes().has_value());
    ASSERT_EQ(graphic->strokes()->size(), glyph->strokes.size());
    EXPECT_EQ((*graphic->strokes())[0].get(), glyph->strokes[0].get());
  }
}

TEST_F(BallTest, HighlightColoursComeFromTheCurrentPaletteWhenThereIsOne) {
  OpenLevel();
  Step();
  GlyphBall* ball = Chain()->ballList[0].get();
  // No palette applier open: the template's colours.
  EXPECT_EQ(ball->highlightColor, engine::Color(1, 1, 0.5f, 1));

  // The palette applier appears after the ball was set up, so the ball must be initialised again
  // below to take its highlight colours from the palette.
  GameObject* go = GameObject::Create("Palettes");  // in the open level
  auto* applier = go->AddComponent<DynamicPallete>();
  auto palette = engine::AssetRegistry::Load<ColorPallete>("palettes/Test.json");
  ASSERT_NE(palette, nullptr);
  applier->palletes.push_back(palette.get());
  ball->InitializeGlyphBall(SetGlyph("MGlyph"));
  EXPECT_EQ(ball->highlightColor, palette->BallHighlightColor);
  EXPECT_EQ(ball->highlightEmissionColor, palette->BallHighlightEmissionColor);

  // Goes one step past the stored fields: recognition has to put the palette's colours on the
  // ball's material.
  GlyphDestroyer::OnGlyphRecognized.Invoke(SetGlyph("MGlyph"));
  engine::Material* own = ball->ballRenderer->material();
  EXPECT_EQ(own->GetColor("_Color"), palette->BallHighlightColor);
  EXPECT_EQ(own->GetColor("_EmissionColor"), palette->BallHighlightEmissionColor);
}

TEST_F(BallTest, LightsWhenItsNameContainsTheRecognisedOneCaseSensitively) {
  OpenLevel();
  Step();
  GlyphBall* ball = Chain()->ballList[0].get();
  GlyphPtr shape = SetGlyph("MGlyph");
  struct Case {
    const char* ball;
    const char* recognised;
    bool lit;
  } cases[] = {{"Sigma", "Sigma", true},
               {"Glyph_Sgm", "Sigma", false},
               {"MGlyph2", "MGlyph", true},
               {"MGlyph", "MGlyph2", false},
               {"MGlyph", "mglyph", false}};
  for (const Case& c : cases) {
    ball->InitializeGlyphBall(Renamed(c.ball, shape));
    // Black differs from the highlight colour, so a light left over from the previous case cannot
    // pass for a new one.
    ball->ballRenderer->material()->SetColor("_Color", engine::Color::black());
    GlyphDestroyer::OnGlyphRecognized.Invoke(Renamed(c.recognised, shape));
    bool lit = ball->ballRenderer->material()->GetColor("_Color") == ball->highlightColor;
    EXPECT_EQ(lit, c.lit) << c.ball << " / " << c.recognised;
  }
}

TEST_F(BallTest, DestructionEffectShowsOneAboveTheBallForOneSecond) {
  OpenLevel();
  StepFor(0.5f);
  GlyphBall* ball = Chain()->ballList[0].get();
  // Taken before the hit, which removes the ball from the chain; the effect is expected one unit
  // above this point.
  Vector3 at = ball->transform()->position();
  WizardController::OnGlyphHit.Invoke(ball);
  GameObject* effect = Named("BallBurst");
  ASSERT_NE(effect, nullptr);
  // The handle turns false once the effect is destroyed, where the plain pointer would dangle.
  engine::Ref<GameObject> ref = effect;
  EXPECT_EQ(effect->transform()->position(), at + Vector3(0, 1, 0));
  EXPECT_NE(effect->GetComponent<engine::ParticleSystem>(), nullptr);
  // The two waits bracket the one second: the effect is still there at 0.95 s and gone by 1.05 s.
  StepFor(0.95f);
  EXPECT_TRUE(ref);
  StepFor(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(BallTest, DestroyerAcceptsMatchesWithinTheirThreshold) {
  OpenLevel();
  Step();
  int recognised = 0;
  // The event is static and the lambda holds a reference to the local counter, so it must be
  // removed before the test returns. The checks after this point are EXPECTs, which do not leave
  // early, so the removal at the end is reached.
  GlyphDestroyer::OnGlyphRecognized.Add(this, [&](const GlyphPtr&) { ++recognised; });
  GlyphPtr target = SetGlyph("MGlyph");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool present;
    float cost;
    bool accepted;
  } cases[] = {{true, 0.05f, true},
               {true, 0.09f, true},
               {true, 0.0901f, false},
               {true, nan, false},
               {false, 0, false}};
  for (const Case& c : cases) {
    recognised = 0;
    GlyphMatchPtr match =
        c.present ? std::make_shared<GlyphMatch>(
                        target, target, std::vector<GlyphMatch::StrokeMatch>{}, c.cost, 0.09f)
                  : nullptr;
    // A cast without a match is sent as index -1 with a null match, which must be turned down
    // without reading a cost from it.
    GlyphDrawInput::OnGlyphCastEvent.Invoke(c.present ? 0 : -1, match);
    EXPECT_EQ(recognised, c.accepted ? 1 : 0) << c.cost;
  }
  GlyphDestroyer::OnGlyphRecognized.Remove(this);
}

}  // namespace
}  // namespace level_test
