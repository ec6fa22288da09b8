#include "game/level/GameplayUI.h"

#include <string>

#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

namespace {
constexpr float kPanelHideDelay = 1.0f;  // seconds after a win
}  // namespace

void GameplayUI::OnEnable() {
  auto& bus = EventManager::Instance();
  Subscribe(bus.EventOf(GameEventType::ENDGAME_STARTED), &GameplayUI::HidePanel);
  Subscribe(bus.EventOf(GameEventType::PLAYER_WON), &GameplayUI::PlayerWon);
  Subscribe(bus.EventOf(GameEventType::PLAYER_FAILED), &GameplayUI::HidePanel);
  Subscribe(bus.EventOf(GameEventType::TUTORIAL_STARTED), &GameplayUI::ShowPanel);
}

void GameplayUI::Start() {
  SetProgressBar(0);
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (currentLvlTxt) currentLvlTxt->SetText(std::to_string(manager->currentLevel + 1));
  if (nextLvlTxt) nextLvlTxt->SetText(std::to_string(manager->currentLevel + 2));
  if (!manager->progress.isTutorialShown) HidePanel();
}

void GameplayUI::SetProgressBar(float value) {
  if (progressBar) progressBar->SetValue(value);
}

void GameplayUI::UpdateScore(int currentScore) {
  if (scoreTxt) scoreTxt->SetText(std::to_string(currentScore));
}

void GameplayUI::ShowPanel() {
  if (panel) panel->SetActive(true);
}

void GameplayUI::HidePanel() {
  if (panel) panel->SetActive(false);
}

void GameplayUI::PlayerWon() { StartCoroutine(WinRoutine()); }

engine::Coroutine GameplayUI::WinRoutine() {
  // No further glyph can be drawn once the level is won.
  if (drawingPanel) drawingPanel->SetActive(false);
  co_await engine::WaitForSeconds{kPanelHideDelay};
  HidePanel();
}
