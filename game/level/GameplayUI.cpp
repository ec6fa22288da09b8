#include "game/level/GameplayUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

namespace {
constexpr float kPanelHideDelay = 1.0f;  // seconds after a win
// Share of a level circle's width a number may take at its height, clear of the round edge.
constexpr float kCircleTextShare = 0.8f;

// A level number on one line inside its circle: numbers too long for the scene's font size are
// set smaller, so a level in the millions stays whole and legible.
void ShowLevelNumber(engine::Text* label, long long number) {
  if (!label) return;
  label->SetText(std::to_string(number));
  label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  const engine::RectTransform* rt = label->rectTransform();
  const float room = rt ? rt->rect().width * kCircleTextShare : 0.0f;
  const float width = label->preferredWidth();
  if (room <= 0 || width <= room) return;
  label->SetFontSize(std::max(1, static_cast<int>(std::floor(label->fontSize() * room / width))));
  while (label->fontSize() > 1 && label->preferredWidth() > room)
    label->SetFontSize(label->fontSize() - 1);
}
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
  // Counted in 64 bits: the largest level is shown as the largest level, not a negative one.
  const long long level = manager->currentLevel;
  ShowLevelNumber(currentLvlTxt.get(), level + 1);
  ShowLevelNumber(nextLvlTxt.get(), level + 2);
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
