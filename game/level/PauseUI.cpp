/*
 * Keeps the pause widgets in step with one of two sources of truth. With a game manager, Pause and
 * Resume only ask it to toggle, and the screen catches up when GAME_STATE_CHANGED runs Refresh;
 * without one, pausedHere_ and the time scale are changed here and Refresh is called directly. The
 * end of a level, won or lost, sets a flag that blocks further pausing.
 */
#include "game/level/PauseUI.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

void PauseUI::OnEnable() {
  EventManager& bus = EventManager::Instance();
  Subscribe(bus.EventOf(GameEventType::GAME_STATE_CHANGED), &PauseUI::Refresh);
  Subscribe(bus.EventOf(GameEventType::PLAYER_WON), &PauseUI::LevelOver);
  Subscribe(bus.EventOf(GameEventType::PLAYER_FAILED), &PauseUI::LevelOver);
  if (pauseBtn) Subscribe(pauseBtn->onClick, &PauseUI::Pause);
  if (resumeBtn) Subscribe(resumeBtn->onClick, &PauseUI::Resume);
  if (restartBtn) Subscribe(restartBtn->onClick, &PauseUI::Restart);
  if (sfxBtn) Subscribe(sfxBtn->onClick, &PauseUI::ToggleSFX);
  if (vibrationBtn) Subscribe(vibrationBtn->onClick, &PauseUI::ToggleVibration);
  // No event has to arrive first: this sets the widgets to the current state, including changes
  // missed while the screen was disabled.
  Refresh();
}

void PauseUI::OnDisable() {
  // A screen that goes away while it holds the time still would leave the game frozen.
  if (pausedHere_) engine::Time::SetTimeScale(1);
  // pausedHere_ is set only when there is no manager, so a pause held by the manager is left
  // alone.
  pausedHere_ = false;
}

bool PauseUI::IsPaused() const {
  if (GameManager* manager = GameManager::Instance())
    return manager->currentState == GameState::PAUSE;
  return pausedHere_;
}

void PauseUI::Pause() {
  // TogglePause has no direction, so without the IsPaused() check a second Pause would resume the
  // game; Resume needs its own check for the same reason.
  if (levelOver_ || IsPaused()) return;
  if (GameManager* manager = GameManager::Instance()) {
    manager->TogglePause();  // publishes the state change, which refreshes this screen
    return;
  }
  pausedHere_ = true;
  engine::Time::SetTimeScale(0);
  Refresh();
}

void PauseUI::Resume() {
  if (!IsPaused()) return;
  if (GameManager* manager = GameManager::Instance()) {
    manager->TogglePause();
    return;
  }
  pausedHere_ = false;
  engine::Time::SetTimeScale(1);
  Refresh();
}

void PauseUI::Restart() {
  if (GameManager* manager = GameManager::Instance()) {
    manager->ReloadLevel();
    return;
  }
  pausedHere_ = false;
  // The time scale belongs to the engine, not the scene, so it is put back before the reload.
  engine::Time::SetTimeScale(1);
  engine::SceneManager::ReloadActiveScene();
}

void PauseUI::ToggleSFX() {
  if (GameManager* manager = GameManager::Instance()) manager->SetSFXOn(!manager->progress.isSFXOn);
  Refresh();
}

void PauseUI::ToggleVibration() {
  if (GameManager* manager = GameManager::Instance())
    manager->SetVibrationOn(!manager->progress.isVibrationOn);
  Refresh();
}

void PauseUI::LevelOver() {
  // Nothing in this class clears the flag, so the pause button stays hidden until a fresh
  // component replaces this one.
  levelOver_ = true;
  Refresh();
}

void PauseUI::Refresh() {
  const bool paused = IsPaused();
  if (panel) panel->SetActive(paused);
  if (pauseBtn) pauseBtn->gameObject()->SetActive(!paused && !levelOver_);
  GameManager* manager = GameManager::Instance();
  // Testing !manager first also keeps the null pointer from being read.
  const bool sfx = !manager || manager->progress.isSFXOn;
  const bool vibration = !manager || manager->progress.isVibrationOn;
  if (sfxTxt) sfxTxt->SetText(sfx ? "Sound: On" : "Sound: Off");
  if (vibrationTxt) vibrationTxt->SetText(vibration ? "Vibration: On" : "Vibration: Off");
}
