/*
 * Waits for PLAYER_FAILED, then turns on the panel and names the level. The way out is Restart,
 * which reloads, so nothing here switches the panel off again.
 */
#include "game/level/LossUI.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

void LossUI::OnEnable() {
  Subscribe(EventManager::Instance().EventOf(GameEventType::PLAYER_FAILED), &LossUI::PlayerFailed);
  // Only this run-time listener ends with the screen; listeners wired in the scene stay.
  if (restartBtn) Subscribe(restartBtn->onClick, &LossUI::Restart);
}

void LossUI::PlayerFailed() {
  if (panel) panel->SetActive(true);
  // currentLevel counts from 0, so 0 reads "Level 1 Failed!"; without a manager the text stays as
  // it was.
  if (GameManager* manager = GameManager::Instance(); manager && levelTxt)
    levelTxt->SetText("Level " + std::to_string(static_cast<long long>(manager->currentLevel) + 1) +
                      " Failed!");
}

void LossUI::Restart() {
  if (GameManager* manager = GameManager::Instance())
    manager->ReloadLevel();
  else
    engine::SceneManager::ReloadActiveScene();
}
