/*
 * Waits for PLAYER_WON, lets a short delay pass in a coroutine, then shows the panel and fills its
 * texts from the game manager and the ball chain. The button hands over to GameManager::NextLevel,
 * which loads the next scene.
 */
#include "game/level/WinUI.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "game/level/MoveBalls.h"
#include "game/spine/EventManager.h"
#include "game/spine/GameManager.h"

namespace {
constexpr float kShowDelay = 1.5f;  // seconds of game time after the win
}  // namespace

void WinUI::OnEnable() {
  Subscribe(EventManager::Instance().EventOf(GameEventType::PLAYER_WON), &WinUI::PlayerWon);
  // Only this run-time listener ends with the screen; listeners wired in the scene stay.
  if (nextBtn) Subscribe(nextBtn->onClick, &WinUI::NextButtonPressed);
}

void WinUI::PlayerWon() { StartCoroutine(ShowRoutine()); }

engine::Coroutine WinUI::ShowRoutine() {
  co_await engine::WaitForSeconds{kShowDelay};
  if (panel) panel->SetActive(true);
  // currentLevel counts from 0, so level 0 reads "Level 1 Passed!". Widening to long long before
  // adding 1 keeps the largest int from overflowing.
  if (GameManager* manager = GameManager::Instance(); manager && levelTxt)
    levelTxt->SetText("Level " + std::to_string(static_cast<long long>(manager->currentLevel) + 1) +
                      " Passed!");
  MoveBalls* chain = engine::FindObjectOfType<MoveBalls>();
  if (scoreTxt)
    scoreTxt->SetText("Total Score: " + std::to_string(chain ? chain->TotalScore() : 0));
}

void WinUI::NextButtonPressed() {
  if (GameManager* manager = GameManager::Instance()) manager->NextLevel();
}
