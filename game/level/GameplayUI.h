#pragma once
// The screen of a level in play: the current and next level numbers, the progress bar of
// destroyed balls and the drawing panel. Hidden at start on a level that runs the tutorial
// (the tutorial shows it); on a win the drawing panel goes at once and the panel 1 s later.
// Depends on: engine/core, engine/ui (Text, Slider), EventManager, GameManager.
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class GameplayUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;         // level numbers and progress bar (scene)
  engine::Ref<engine::GameObject> drawingPanel;  // where glyphs are drawn (scene)
  engine::Ref<engine::Text> scoreTxt;            // (scene)
  engine::Ref<engine::Text> currentLvlTxt;       // (scene)
  engine::Ref<engine::Text> nextLvlTxt;          // (scene)
  engine::Ref<engine::Slider> progressBar;  // share of the level's balls destroyed, 0..1 (scene)

  // Called by the ball chain after each destroyed ball.
  void SetProgressBar(float value);
  // Writes the number to scoreTxt; no part of the game calls it.
  void UpdateScore(int currentScore);
  void ShowPanel();
  void HidePanel();
  void PlayerWon();

  void Start() override;
  void OnEnable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("panel", panel);
    a("drawingPanel", drawingPanel);
    a("scoreTxt", scoreTxt);
    a("currentLvlTxt", currentLvlTxt);
    a("nextLvlTxt", nextLvlTxt);
    a("progressBar", progressBar);
  }

 private:
  engine::Coroutine WinRoutine();
};
