#include "game/level/GameplayUI.h"

#include <string>

#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

namespace {
constexpr float kPanelHideDelay = 1.0f;  // seconds after a win
}  // namespace

void GameplayUI::OnEnable() {
  auto& bus = EventManager::Instance();
  bus.StartListening(GameEventType::ENDGAME_STARTED, this, &GameplayUI::HidePanel);
  bus.StartListening(GameEventType::PLAYER_WON, this, &GameplayUI::PlayerWon);
  bus.StartListening(GameEventType::PLAYER_FAILED, this, &GameplayUI::HidePanel);
  bus.StartListening(GameEventType::TUTORIAL_STARTED, this, &GameplayUI::ShowPanel);
}

void GameplayUI::OnDisable() {
  auto& bus = EventManager::Instance();
  bus.StopListening(GameEventType::ENDGAME_STARTED, this, &GameplayUI::HidePanel);
  bus.StopListening(GameEventType::PLAYER_WON, this, &GameplayUI::PlayerWon);
  bus.StopListening(GameEventType::PLAYER_FAILED, this, &GameplayUI::HidePanel);
  bus.StopListening(GameEventType::TUTORIAL_STARTED, this, &GameplayUI::ShowPanel);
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
