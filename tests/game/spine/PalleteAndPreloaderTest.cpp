/*
 * Checks the two visual helpers of the bootstrap: the component that paints a level's palette onto
 * materials, fog and camera, and the loading screen with its fade. Fade tests advance time in
 * small steps and compare the image's alpha and the panel's active flag, with a fade still running
 * at 0.07 s and finished by 0.12 s.
 */
#include <gtest/gtest.h>

#include "SpineWorld.h"

using spine_test::Bootstrap;
using spine_test::SpineWorld;

TEST_F(SpineWorld, PaletteIsChosenByLevelAndPaintsMaterialsFogAndBackground) {
  Bootstrap b = Boot();
  DynamicPallete* dp = b.pallete;
  ASSERT_EQ(dp->palletes.size(), 5u);
  // The palette is the level modulo five: 7 and 12 both give 2, and 5 wraps to 0.
  struct Case {
    int level, palette;
  } cases[] = {{0, 0}, {4, 4}, {7, 2}, {12, 2}, {5, 0}};
  for (const Case& c : cases) {
    dp->AssignColors(c.level);
    EXPECT_EQ(dp->currentNumber, c.palette) << "level " << c.level;
    const ColorPallete* p = palettes[static_cast<size_t>(c.palette)].get();
    EXPECT_EQ(dp->GetCurrentPallete(), p) << "level " << c.level;
    // The fixture gives each field of each palette its own colour, so a swapped field or a wrong
    // palette shows. In palette 2, for example, BallColor is (0.3, 0.125, 0.7, 1).
    struct Painted {
      engine::Material* m;
      engine::Color color, emission;
    } painted[] = {{dp->playerMat, p->PlayerColor, p->PlayerEmission},
                   {dp->standMat, p->StandColor, p->StandEmission},
                   {dp->ballMat, p->BallColor, p->BallEmission},
                   {dp->groundMat, p->GroundColor, p->GroundColorEmission},
                   {dp->trackMat, p->TrackColor, p->TrackColorEmission},
                   {dp->projectileMat, p->projectileColor, p->projectileEmission}};
    for (const Painted& m : painted) {
      EXPECT_EQ(m.m->GetColor("_Color"), m.color) << "level " << c.level;
      EXPECT_EQ(m.m->GetColor("_EmissionColor"), m.emission) << "level " << c.level;
    }
    EXPECT_EQ(engine::RenderSettings::fogColor, p->FogColor);
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Camera::main()->backgroundColor, p->BackgroundColor);
  }
}

// An empty list leaves nothing to take the level modulo of, so the call has to end early: it logs
// an error and leaves the index at 0 and the material as it was.
TEST_F(SpineWorld, PaletteApplierWithoutPalettesChangesNothing) {
  GameObject* go = Create("Palettes");
  auto* dp = go->AddComponent<DynamicPallete>();
  dp->ballMat = materials[2].get();
  const engine::Color before = materials[2]->GetColor("_Color");
  glyphroll_test::LogCapture log;
  dp->AssignColors(3);
  EXPECT_EQ(dp->currentNumber, 0);
  EXPECT_EQ(dp->GetCurrentPallete(), nullptr);
  EXPECT_EQ(materials[2]->GetColor("_Color"), before);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "no palettes"));
}

TEST_F(SpineWorld, LoadingScreenFadesOutOnUnscaledTime) {
  Bootstrap b = Boot();
  // Stopped game time must not hold the fade up, or a paused game would stay covered.
  engine::Time::SetTimeScale(0.0f);
  b.preloader->StopLoadingScreen();
  // The call only begins the fade; the colour moves once time advances.
  EXPECT_EQ(b.image->color(), Preloader::kLoadingColor);
  StepFor(0.05f);
  EXPECT_LT(b.image->color().a, 1.0f);
  EXPECT_GT(b.image->color().a, 0.0f);
  EXPECT_TRUE(b.panel->activeSelf());
  StepFor(0.07f);
  EXPECT_EQ(b.image->color().a, 0.0f);
  EXPECT_FALSE(b.panel->activeSelf());

  b.preloader->StartLoadingScreen();
  EXPECT_TRUE(b.panel->activeSelf());
  EXPECT_EQ(b.image->color(), Preloader::kLoadingColor);
}

TEST_F(SpineWorld, RestartedFadeBeginsOpaqueAndOnlyTheLastOneHidesThePanel) {
  Bootstrap b = Boot();
  b.preloader->StopLoadingScreen();
  StepFor(0.05f);
  ASSERT_LT(b.image->color().a, 1.0f);

  b.preloader->StopLoadingScreen();
  EXPECT_EQ(b.image->color(), Preloader::kLoadingColor) << "a restart begins opaque";
  // Past the end of the first fade: it was cancelled, so it neither finished nor hid the panel.
  StepFor(0.07f);
  EXPECT_TRUE(b.panel->activeSelf());
  EXPECT_GT(b.image->color().a, 0.0f);
  StepFor(0.05f);
  EXPECT_FALSE(b.panel->activeSelf());
  EXPECT_EQ(b.image->color().a, 0.0f);
}

TEST_F(SpineWorld, ShowingTheLoadingScreenCancelsAFadeStillRunning) {
  // The next level is asked for within 0.1 s of the last one being ready: the old fade must not
  // uncover (or hide) the screen while the new scene loads.
  Bootstrap b = Boot();
  b.manager->LevelFinishedLoading();
  StepFor(0.03f);
  b.manager->NextLevel();
  // This passes the frame that loads the scene and the time at which the old fade, already 0.03 s
  // in, would have ended.
  StepFor(0.15f);
  EXPECT_TRUE(b.panel->activeSelf());
  EXPECT_EQ(b.image->color(), Preloader::kLoadingColor);

  // Cancelling must not block later fades, so the next one has to run to its end.
  b.manager->LevelFinishedLoading();
  StepFor(0.12f);
  EXPECT_FALSE(b.panel->activeSelf());
}
