// The screens of a level: gameplay screen, win and loss screens, tutorial, cast indicator and
// fireworks, with and without a game manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/level/LevelTestSupport.h"

namespace level_test {
namespace {

// These tests open the test level, raise game events by hand and read the resulting panels, texts
// and colours back by object name. IdleManager, where a test uses it, must run before OpenLevel so
// that the screens find a manager with the wanted level and progress; without it they show their
// fallback texts. Time moves only through Step and StepFor, so every delay is checked by stepping
// to just before it and then just past it.
class ScreensTest : public LevelWorld {
 protected:
  // The object must exist in the open scene: Named returns null for an unknown name and the
  // helpers dereference its result directly.
  engine::Text* TextOf(const char* object) const {
    return Named(object)->GetComponent<engine::Text>();
  }
  bool Active(const char* object) const { return Named(object)->activeSelf(); }
  engine::Button* ButtonOf(const char* object) const {
    return Named(object)->GetComponent<engine::Button>();
  }
  void Win() { EventManager::Instance().TriggerEvent(GameEventType::PLAYER_WON); }
};

TEST_F(ScreensTest, WinShowsTheLevelPassedAfterOneAndAHalfSeconds) {
  IdleManager(4);
  OpenLevel();
  Step();
  // The manager counts levels from zero and the screen from one, so level 4 reads 5, with 6 as the
  // next.
  EXPECT_EQ(TextOf("CurrentLevel")->text(), "5");
  EXPECT_EQ(TextOf("NextLevel")->text(), "6");
  EXPECT_TRUE(Active("GameplayPanel"));

  Win();
  EXPECT_FALSE(Active("DrawingPanel"));  // no further glyph can be drawn
  // The steps add up from the win: gameplay is still up at 0.95 s and gone at 1.05 s, while the
  // win panel is hidden at 1.45 s and up at 1.55 s. Changing one step shifts all the later checks.
  StepFor(0.95f);
  EXPECT_TRUE(Active("GameplayPanel"));
  StepFor(0.1f);
  EXPECT_FALSE(Active("GameplayPanel"));
  StepFor(0.4f);
  EXPECT_FALSE(Active("WinPanel"));
  StepFor(0.1f);
  EXPECT_TRUE(Active("WinPanel"));
  EXPECT_EQ(TextOf("WinLevel")->text(), "Level 5 Passed!");
  EXPECT_EQ(TextOf("WinScore")->text(), "Total Score: 0");
}

TEST_F(ScreensTest, LossShowsTheLevelFailedAtOnce) {
  IdleManager(4);
  OpenLevel();
  Step();
  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_FAILED);
  EXPECT_TRUE(Active("LossPanel"));
  EXPECT_FALSE(Active("GameplayPanel"));
  EXPECT_EQ(TextOf("LossLevel")->text(), "Level 5 Failed!");
}

TEST_F(ScreensTest, WithoutAManagerTextsStayNextDoesNothingAndRestartReloadsTheScene) {
  OpenLevel();
  Step();
  EXPECT_EQ(TextOf("CurrentLevel")->text(), "1");
  Win();
  StepFor(1.6f);
  EXPECT_TRUE(Active("WinPanel"));
  EXPECT_EQ(TextOf("WinLevel")->text(), "Level Passed!");
  EXPECT_EQ(TextOf("WinScore")->text(), "Total Score: 0");
  ButtonOf("NextButton")->Press();
  EXPECT_FALSE(engine::SceneManager::hasPendingLoad());

  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_FAILED);
  EXPECT_EQ(TextOf("LossLevel")->text(), "Level Failed!");
  // The reloaded scene has the same name, so only this reference going empty proves that the old
  // objects were really replaced.
  engine::Ref<MoveBalls> old = Chain();
  std::string scene = engine::SceneManager::GetActiveScene()->name();
  ButtonOf("RestartButton")->Press();
  EXPECT_TRUE(engine::SceneManager::hasPendingLoad());
  Step();
  EXPECT_FALSE(old);
  ASSERT_NE(Chain(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), scene);
  // The load happened in the previous step; the new chain needs a frame of its own to deal its
  // first ball.
  Step();
  EXPECT_EQ(Chain()->ballsSpawnedTotal, 1);
  EXPECT_FALSE(Active("LossPanel"));
}

TEST_F(ScreensTest, ButtonsKeepExactlyOneRunTimeListenerAcrossDisableAndEnable) {
  OpenLevel();
  WinUI* win = Find<WinUI>();
  engine::Button* next = ButtonOf("NextButton");
  int wired = 0;
  // The address of the counter is the listener's key. The count of 2 is this one plus the screen's
  // own, and only the screen's may come and go with it.
  next->onClick.Add(&wired, [&] { ++wired; });  // someone else's listener stays
  EXPECT_EQ(next->onClick.Count(), 2);
  for (int i = 0; i < 3; ++i) {
    win->SetEnabled(false);
    EXPECT_EQ(next->onClick.Count(), 1);
    win->SetEnabled(true);
  }
  EXPECT_EQ(next->onClick.Count(), 2);
  next->onClick.Invoke();
  EXPECT_EQ(wired, 1);
}

TEST_F(ScreensTest, FireworksPlayOnEveryWin) {
  OpenLevel();
  Step();
  auto* left = Named("FireworkLeft")->GetComponent<engine::ParticleSystem>();
  auto* right = Named("FireworkRight")->GetComponent<engine::ParticleSystem>();
  EXPECT_FALSE(left->isPlaying());
  Win();
  EXPECT_TRUE(left->isPlaying());
  EXPECT_TRUE(right->isPlaying());
  StepFor(2.0f);
  // Both systems are stopped by hand so that playing after the second win can't be left over from
  // the first.
  left->Stop(true, true);
  right->Stop(true, true);
  Win();
  EXPECT_TRUE(left->isPlaying());
  EXPECT_TRUE(right->isPlaying());
}

TEST_F(ScreensTest, TutorialHoldsTheBallsAndPointsAtTheLeaderUntilABallIsDestroyed) {
  // Both values matter: the same level with the tutorial marked as shown is never held.
  GameManager* gm = IdleManager(0, /*tutorialShown=*/false);
  BusCounter paused(GameEventType::PAUSE_BALLS), unpaused(GameEventType::UNPAUSE_BALLS),
      started(GameEventType::TUTORIAL_STARTED);
  OpenLevel();
  MoveBalls* chain = Chain();
  Step();
  EXPECT_FALSE(Active("GameplayPanel"));  // hidden until the tutorial starts
  StepFor(1.15f);
  EXPECT_EQ(paused.count, 0);
  StepFor(0.1f);
  EXPECT_EQ(paused.count, 1);  // 1.2 s into the level
  EXPECT_EQ(started.count, 1);
  EXPECT_TRUE(chain->pause);
  EXPECT_TRUE(gm->progress.isTutorialShown);
  EXPECT_TRUE(Active("GameplayPanel"));
  EXPECT_TRUE(Active("TutorialPanel"));
  Tutorial* tutorial = Find<Tutorial>();
  ASSERT_TRUE(tutorial->arrowObject);
  EXPECT_EQ(tutorial->arrowObject->transform()->parent(), chain->ballList[0]->transform());

  // The balls stand while the arrow pulses between 0.5 and 0.6.
  std::vector<float> held;
  // The distances are compared exactly later on, since a paused chain must not move its balls even
  // slightly.
  for (auto& b : chain->ballList) held.push_back(b->distance);
  // Both start outside the pulse range, 1 above 0.6 and 0 below 0.5, so the first frame replaces
  // them. The 90 frames must be long enough for the pulse to reach both ends.
  float smallest = 1, largest = 0;
  for (int i = 0; i < 90; ++i) {
    Step();
    float s = tutorial->arrowObject->transform()->localScale().x;
    smallest = std::min(smallest, s);
    largest = std::max(largest, s);
  }
  EXPECT_NEAR(largest, 0.6f, 0.005f);
  EXPECT_NEAR(smallest, 0.5f, 0.005f);
  for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(chain->ballList[i]->distance, held[i]);

  // Held separately from the tutorial's own field, so it shows that the arrow object itself is
  // gone.
  engine::Ref<GameObject> arrow = tutorial->arrowObject;
  // Raising the hit event directly skips the cast and the projectile's flight.
  WizardController::OnGlyphHit.Invoke(chain->ballList[0].get());
  EXPECT_EQ(unpaused.count, 1);
  EXPECT_FALSE(chain->pause);
  EXPECT_FALSE(Active("TutorialPanel"));
  Step();
  EXPECT_FALSE(arrow);
  ASSERT_FALSE(chain->ballList.empty());
  // A second hit, now on the ball that has moved up to the front, must not send another resume.
  WizardController::OnGlyphHit.Invoke(chain->ballList[0].get());
  EXPECT_EQ(unpaused.count, 1);  // resumed exactly once
}

TEST_F(ScreensTest, ASeenTutorialNeverHoldsTheBalls) {
  IdleManager(0, /*tutorialShown=*/true);
  BusCounter paused(GameEventType::PAUSE_BALLS);
  OpenLevel();
  // Well past the 1.2 s at which an unseen tutorial would pause the chain.
  StepFor(3.0f);
  EXPECT_EQ(paused.count, 0);
  EXPECT_FALSE(Chain()->pause);
  EXPECT_TRUE(Active("GameplayPanel"));
}

TEST_F(ScreensTest, CastIndicatorFlashesWhenACastRecognisedOrTargetedNothing) {
  OpenLevel();
  Step();
  GlyphDrawInput* input = DrawInput();
  GlyphPtr g = SetGlyph("MGlyph");
  auto match = [&](float cost) {
    // The last argument is the threshold: a cost of 0.5 lies over 0.09 and counts as a failed
    // cast, 0.01 lies under it.
    return std::make_shared<GlyphMatch>(g, g, std::vector<GlyphMatch::StrokeMatch>{}, cost, 0.09f);
  };
  engine::Image* image = Named("CastIndicator")->GetComponent<engine::Image>();
  engine::Text* text = TextOf("CastIndicatorText");
  const engine::Color failColor(1, 0.2f, 0.2f, 1), hidden(1, 0.2f, 0.2f, 0);
  struct Case {
    const char* what;
    GlyphMatchPtr match;
    bool hasTargets, flashes;
  } cases[] = {{"no match", nullptr, true, true},
               {"over the threshold", match(0.5f), true, true},
               {"nothing targeted", match(0.01f), false, true},
               {"a hit", match(0.01f), true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from invisible colours, otherwise the flash of the case before could be
    // mistaken for this one's.
    image->SetColor(hidden);
    text->SetColor(engine::Color(1, 1, 1, 0));
    MoveBalls::hasTargets = c.hasTargets;
    // A cast that recognised nothing is reported as index -1 together with a null match.
    input->OnGlyphCast.Invoke(c.match ? 0 : -1, c.match);
    if (!c.flashes) {
      StepFor(0.1f);
      EXPECT_EQ(image->color(), hidden);
      continue;
    }
    // Checked before any step: the flash appears within the event call itself, not on the next
    // frame.
    EXPECT_EQ(image->color(), failColor);
    EXPECT_EQ(text->color(), engine::Color::white());
    // The image fades faster than its text: at 0.5 s it is gone while the text still shows, and by
    // 1 s both are.
    StepFor(0.5f);
    EXPECT_NEAR(image->color().a, 0.0f, 1e-4f);
    EXPECT_GT(text->color().a, 0.0f);
    StepFor(0.5f);
    EXPECT_NEAR(text->color().a, 0.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace level_test
