// A level played end to end through the real pipeline: pointer drags on the drawing panel,
// recognition, the destroyer, the ball chain, the wizard's projectiles and the hits; on its
// own and through the game manager.
#include <gtest/gtest.h>

#include "game/spine/DataSerializer.h"
#include "tests/game/level/LevelTestSupport.h"

namespace level_test {
namespace {

class LevelPlay : public LevelWorld {
 protected:
  // Draws the glyph of the leading ball until the level is won or `seconds` have passed.
  bool PlayToWin(float seconds) {
    BusCounter won(GameEventType::PLAYER_WON);
    double until = engine::Time::time() + seconds;
    while (won.count == 0 && engine::Time::time() < until) {
      MoveBalls* chain = Chain();
      GlyphBall* leader = nullptr;
      for (auto& b : chain->ballList)
        if (b && b->transform()->parent() == chain->ballsContainer->transform()) {
          leader = b.get();
          break;
        }
      if (!leader) {
        Step();
        continue;
      }
      int destroyed = chain->ballsDestroyed;
      DrawGlyph(*SetGlyph(leader->targetGlyph->name));
      ++drawings;
      // The projectiles leave 0.2 s after the cast.
      StepUntil([&] { return won.count > 0 || chain->ballsDestroyed > destroyed; }, 60);
    }
    return won.count == 1;
  }
  bool Flashed() const {
    return Named("CastIndicator")->GetComponent<engine::Image>()->color().a > 0.0f;
  }
  int drawings = 0;
};

TEST_F(LevelPlay, OnItsOwnALevelPlaysFromStartToWin) {
  OpenLevel();
  Step();
  ASSERT_TRUE(PlayToWin(7.0f));
  EXPECT_EQ(Chain()->ballsDestroyed, 3);
  EXPECT_LE(drawings, 3);
  EXPECT_FALSE(Chain()->gameOver);
  EXPECT_FALSE(Flashed());
  EXPECT_TRUE(Named("FireworkLeft")->GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_TRUE(Named("FireworkRight")->GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_FALSE(Named("DrawingPanel")->activeSelf());
  StepFor(1.6f);
  EXPECT_TRUE(Named("WinPanel")->activeSelf());
  EXPECT_EQ(Named("WinScore")->GetComponent<engine::Text>()->text(), "Total Score: 0");
  EXPECT_EQ(Named("ProgressBar")->GetComponent<engine::Slider>()->value(), 1.0f);
  EXPECT_EQ(Wizard()->GetComponent<engine::Animator>()->GetCurrentStateName(), "Dance");
}

TEST_F(LevelPlay, OnItsOwnAnIdleLevelPlaysFromStartToLoss) {
  BusCounter failed(GameEventType::PLAYER_FAILED);
  OpenLevel();
  ASSERT_TRUE(StepUntil([&] { return failed.count > 0; }, 60 * 10));
  // 11 of the 12 at 1.5 per second; the leader waits a frame whenever a ball is dealt behind it.
  EXPECT_NEAR(engine::Time::time(), (12.0 - 1.0) / 1.5, 0.15);
  EXPECT_TRUE(Named("LossPanel")->activeSelf());
  Step();
  EXPECT_EQ(Wizard()->GetComponent<engine::Animator>()->GetCurrentStateName(), "Death");
  // Drawing after the loss still casts, but nothing moves any more.
  float lead = Chain()->ballList[0]->distance;
  DrawGlyph(*SetGlyph("Glyph_Horizontal"));
  StepFor(1.0f);
  if (!Chain()->ballList.empty()) {
    EXPECT_EQ(Chain()->ballList[0]->distance, lead);
  }
  EXPECT_EQ(failed.count, 1);
}

TEST_F(LevelPlay, AOneBallLevelIsWonByOneDrawing) {
  OpenLevel([] { engine::FindObjectOfType<MoveBalls>()->ballCount = 1; });
  Step();
  BusCounter won(GameEventType::PLAYER_WON);
  GlyphBall* ball = Chain()->ballList[0].get();
  engine::Ref<GlyphBall> handle = ball;
  DrawGlyph(*SetGlyph(ball->targetGlyph->name));
  EXPECT_TRUE(MoveBalls::hasTargets);
  // Lit by the recognised glyph, targeted, then hit.
  if (handle) {
    EXPECT_EQ(ball->ballRenderer->material()->GetColor("_Color"), ball->highlightColor);
  }
  ASSERT_TRUE(StepUntil([&] { return won.count > 0; }, 120));
  EXPECT_FALSE(Flashed());
  Step();
  EXPECT_FALSE(handle);
}

TEST_F(LevelPlay, AWrongDrawingFlashesTheIndicatorAndTargetsNothing) {
  OpenLevel();
  Step();
  MoveBalls* chain = Chain();
  auto untouched = [&] {
    for (auto& b : chain->ballList)
      if (b->transform()->parent() != chain->ballsContainer->transform()) return false;
    return chain->ballsDestroyed == 0;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<Vector2>> strokes;
  } cases[] = {
      // Far from every glyph of the level: the best match is over its threshold.
      {"a vertical zigzag", {{{0, -0.5f}, {0.1f, -0.25f}, {-0.1f, 0}, {0.1f, 0.25f}, {0, 0.5f}}}},
      // Two strokes, and every glyph of the level has one: no match at all.
      {"two strokes", {{{-0.4f, 0}, {0.4f, 0}}, {{0, -0.4f}, {0, 0.4f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Named("CastIndicator")->GetComponent<engine::Image>()->SetColor({1, 0.2f, 0.2f, 0});
    Draw(c.strokes);
    GlyphDrawInput* input = DrawInput();
    ASSERT_TRUE(input->castedGlyph);
    EXPECT_TRUE(!input->currentMatch || !input->currentMatch->Valid());
    EXPECT_TRUE(Flashed());
    StepFor(0.5f);
    EXPECT_TRUE(untouched());
  }
  // A glyph that is recognised but names no ball of the chain flashes too.
  for (auto& b : chain->ballList) b->targetGlyph = SetGlyph("MGlyph");
  Named("CastIndicator")->GetComponent<engine::Image>()->SetColor({1, 0.2f, 0.2f, 0});
  DrawGlyph(*SetGlyph("Glyph_Horizontal"));
  ASSERT_TRUE(DrawInput()->currentMatch);
  EXPECT_TRUE(DrawInput()->currentMatch->Valid());
  EXPECT_EQ(DrawInput()->currentMatch->target->name, "Glyph_Horizontal");
  EXPECT_FALSE(MoveBalls::hasTargets);
  EXPECT_TRUE(Flashed());
  StepFor(0.5f);
  EXPECT_TRUE(untouched());
}

TEST_F(LevelPlay, DrawingMGlyph2DestroysTheBallsOfBothMGlyphs) {
  OpenLevel();
  MoveBalls* chain = Chain();
  ASSERT_TRUE(StepUntil([&] { return chain->ballsSpawnedTotal == 3; }, 200));
  const char* names[] = {"MGlyph", "Glyph_Horizontal", "MGlyph2"};
  for (size_t i = 0; i < 3; ++i) chain->ballList[i]->targetGlyph = SetGlyph(names[i]);
  GlyphBall* horizontal = chain->ballList[1].get();
  DrawGlyph(*SetGlyph("MGlyph2"));
  EXPECT_EQ(DrawInput()->currentMatch->target->name, "MGlyph2");
  ASSERT_TRUE(StepUntil([&] { return chain->ballsDestroyed == 2; }, 120));
  StepFor(0.5f);
  ASSERT_EQ(chain->ballList.size(), 1u);
  EXPECT_EQ(chain->ballList[0].get(), horizontal);
}

TEST_F(LevelPlay, ThroughTheGameManagerTheTutorialRunsTheLevelIsWonAndTheNextOneLoads) {
  BootThroughManager();
  ASSERT_TRUE(StepUntil([&] { return Chain() != nullptr; }, 10));
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->currentLevel, 0);
  Step();
  EXPECT_EQ(gm->currentState, GameState::GAMEPLAY);  // the ball chain reported the level ready
  EXPECT_EQ(Named("CurrentLevel")->GetComponent<engine::Text>()->text(), "1");

  // First run: the tutorial holds the balls 1.2 s in; the first destroyed ball lets them go.
  BusCounter unpaused(GameEventType::UNPAUSE_BALLS);
  StepFor(1.3f);
  ASSERT_TRUE(Chain()->pause);
  ASSERT_TRUE(PlayToWin(10.0f));
  EXPECT_EQ(unpaused.count, 1);
  StepFor(1.6f);
  EXPECT_EQ(Named("WinLevel")->GetComponent<engine::Text>()->text(), "Level 1 Passed!");

  engine::Ref<MoveBalls> played = Chain();
  Named("NextButton")->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(StepUntil([&] { return !played && Chain() && Chain()->ballsSpawnedTotal > 0; }, 10));
  EXPECT_EQ(gm->currentLevel, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 2);
  EXPECT_EQ(Named("CurrentLevel")->GetComponent<engine::Text>()->text(), "2");
  EXPECT_EQ(Named("NextLevel")->GetComponent<engine::Text>()->text(), "3");
  std::optional<PlayerData> saved = DataSerializer::Instance().Load("data");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->lastPlayedMapNumber, 1);
  EXPECT_TRUE(saved->isTutorialShown);

  // Level 1 deals its own sequence every time it is played.
  auto deal = [&] {
    EXPECT_TRUE(StepUntil([&] { return Chain() && Chain()->ballsSpawnedTotal == 3; }, 300));
    return BallGlyphs();
  };
  std::vector<std::string> first = deal();
  played = Chain();
  gm->ReloadLevel();
  Step();
  ASSERT_FALSE(played);
  std::vector<std::string> again = deal();
  EXPECT_EQ(first, again);
  EXPECT_FALSE(Chain()->pause);  // the tutorial was seen
}

}  // namespace
}  // namespace level_test
