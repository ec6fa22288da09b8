#include "game/level/LossUI.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

void LossUI::OnEnable() {
  EventManager::Instance().StartListening(GameEventType::PLAYER_FAILED, this,
                                          &LossUI::PlayerFailed);
  if (restartBtn) restartBtn->onClick.Add(this, &LossUI::Restart);
}

void LossUI::OnDisable() {
  EventManager::Instance().StopListening(GameEventType::PLAYER_FAILED, this, &LossUI::PlayerFailed);
  // Only the listener added here at run time goes; listeners wired in the scene stay.
  if (engine::Button* button = restartBtn.get())
    for (int before = button->onClick.Count(); before > 0; before = button->onClick.Count()) {
      button->onClick.Remove(this, &LossUI::Restart);
      if (button->onClick.Count() == before) break;
    }
}

void LossUI::PlayerFailed() {
  if (panel) panel->SetActive(true);
  if (GameManager* manager = GameManager::Instance(); manager && levelTxt)
    levelTxt->SetText("Level " + std::to_string(manager->currentLevel + 1) + " Failed!");
}

void LossUI::Restart() {
  if (GameManager* manager = GameManager::Instance())
    manager->ReloadLevel();
  else
    engine::SceneManager::ReloadActiveScene();
}
