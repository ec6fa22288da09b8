// The pause screen of the shipped levels: the on-screen button and Esc both pause (the balls
// hold still at any frame length) and show the screen over the level; Resume plays on, Restart
// level plays the level from its start, and the two settings flip, show their state and reach
// the save file at once.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/level/PauseUI.h"
#include "tests/game/content/ContentSupport.h"

namespace content_test {
namespace {

// Each test plays a shipped level, drives the screen by pressing its buttons, and judges the
// result by the live chain, the manager's state and the file on disk.
class PauseScreen : public ContentWorld {
 protected:
  PauseUI* Pause() { return engine::FindObjectOfType<PauseUI>(true); }
  // Reads the record back from disk, so a setting that changed only in memory shows as a mismatch.
  // A record that does not parse fails the test with its error, and the default record returned
  // lets the caller's comparisons run on.
  PlayerData Saved() {
    auto bytes = glyphroll_test::ReadBytes(data.path + "/SaveGame/data.bin");
    engine::FileError error;
    auto record = PlayerData::FromBytes(bytes, &error);
    EXPECT_TRUE(record) << error.ToString();
    return record.value_or(PlayerData{});
  }
};

TEST_F(PauseScreen, TheButtonAndEscPauseAndResumeAtAnyFrameLength) {
  Play(3);
  PauseUI* pause = Pause();
  ASSERT_TRUE(pause && pause->panel && pause->pauseBtn && pause->resumeBtn);
  MoveBalls* chain = Chain();
  EXPECT_FALSE(pause->panel->activeSelf());
  EXPECT_TRUE(pause->pauseBtn->gameObject()->activeInHierarchy());

  // Half a second is about 60, 30 or 5 frames here, and each round leaves the game playing for the
  // next one.
  for (float dt : {1.0f / 120, 1.0f / 60, 1.0f / 10}) {
    StepFor(0.5f, dt);
    Press(pause->pauseBtn->gameObject());
    ASSERT_TRUE(pause->panel->activeInHierarchy()) << "dt " << dt;
    EXPECT_FALSE(pause->pauseBtn->gameObject()->activeInHierarchy());
    EXPECT_EQ(GameManager::Instance()->currentState, GameState::PAUSE);
    // Read only once the pause is in force, so rolling up to the press does not count. The
    // comparison after the wait is exact: a paused ball may not move even by rounding.
    const float held = chain->ballList.front()->distance;
    StepFor(1, dt);
    EXPECT_EQ(chain->ballList.front()->distance, held) << "the balls roll on while paused";
    Press(pause->resumeBtn->gameObject());
    EXPECT_FALSE(pause->panel->activeSelf()) << "dt " << dt;
    EXPECT_EQ(GameManager::Instance()->currentState, GameState::GAMEPLAY);
    StepFor(0.5f, dt);
    EXPECT_GT(chain->ballList.front()->distance, held) << "resume does not play on";
  }

  // Esc goes through the manager's pause, and the screen follows it both ways.
  GameManager::Instance()->TogglePause();
  EXPECT_TRUE(pause->panel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  GameManager::Instance()->TogglePause();
  EXPECT_FALSE(pause->panel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseScreen, RestartPlaysTheLevelFromItsStartAndAWonLevelCannotBePaused) {
  Play(4);
  StepFor(3);
  PauseUI* pause = Pause();
  Press(pause->pauseBtn->gameObject());
  // The id is kept rather than the pointer, because the restart replaces the chain and a number
  // can still be compared afterwards.
  const int before = Chain()->GetInstanceID();
  Press(pause->restartBtn->gameObject());
  // The wait allows for frames with no chain, frames in which the old chain is still found, and a
  // new chain whose level is not yet in play.
  ASSERT_TRUE(StepUntil(
      [&] {
        MoveBalls* c = Chain();
        return c && c->GetInstanceID() != before &&
               GameManager::Instance()->currentState == GameState::GAMEPLAY;
      },
      300, kFrame));
  EXPECT_EQ(GameManager::Instance()->currentLevel, 4);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Chain()->ballsSpawnedTotal, 1);
  // Looked up again, since the earlier pointer belongs to the level as it was before the restart.
  pause = Pause();
  EXPECT_FALSE(pause->panel->activeSelf());

  EventManager::Instance().TriggerEvent(GameEventType::PLAYER_WON);
  EXPECT_FALSE(pause->pauseBtn->gameObject()->activeSelf()) << "the button stays on a won level";
  // Calls the screen directly, past the hidden button, so the refusal has to come from the pause
  // itself.
  pause->Pause();
  EXPECT_FALSE(pause->IsPaused());
}

TEST_F(PauseScreen, SettingsFlipShowTheirStateAndAreSavedAtOnce) {
  Play(2);
  StepFor(0.5f);  // the loading screen fades out over the level first
  PauseUI* pause = Pause();
  Press(pause->pauseBtn->gameObject());
  ASSERT_TRUE(pause->IsPaused());
  ASSERT_TRUE(pause->sfxBtn && pause->sfxTxt && pause->vibrationBtn && pause->vibrationTxt);
  EXPECT_EQ(pause->sfxTxt->text(), "Sound: On");
  EXPECT_EQ(pause->vibrationTxt->text(), "Vibration: On");

  struct Flip {
    engine::Button* button;
    bool sfx, vibration;
    const char* sfxText;
    const char* vibrationText;
  };
  // The rows build on each other from On/On: sound off gives Off/On, vibration off gives Off/Off,
  // sound on gives On/Off. Reordering them breaks the expected values.
  const Flip flips[] = {
      {pause->sfxBtn.get(), false, true, "Sound: Off", "Vibration: On"},
      {pause->vibrationBtn.get(), false, false, "Sound: Off", "Vibration: Off"},
      {pause->sfxBtn.get(), true, false, "Sound: On", "Vibration: Off"},
  };
  for (const Flip& f : flips) {
    Press(f.button->gameObject());
    EXPECT_EQ(pause->sfxTxt->text(), f.sfxText);
    EXPECT_EQ(pause->vibrationTxt->text(), f.vibrationText);
    // The file is read with no frames stepped after the press, and both settings are compared so
    // that flipping one cannot disturb the other.
    PlayerData saved = Saved();
    EXPECT_EQ(saved.isSFXOn, f.sfx);
    EXPECT_EQ(saved.isVibrationOn, f.vibration);
    EXPECT_EQ(saved.lastPlayedMapNumber, 2) << "the rest of the record is kept";
  }
  EXPECT_TRUE(pause->IsPaused()) << "a setting does not end the pause";
}

}  // namespace
}  // namespace content_test
