#pragma once
// The win screen: shown 1.5 s after the level is won, with the level passed and the total
// score; its button moves on to the next level.
// Depends on: engine/core, engine/ui (Text, Button), EventManager, GameManager, MoveBalls.
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class WinUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;  // (scene)
  engine::Ref<engine::Text> levelTxt;     // (scene)
  engine::Ref<engine::Text> scoreTxt;     // (scene)
  engine::Ref<engine::Button> nextBtn;    // (scene)

  void PlayerWon();
  // Without a game manager (a level opened on its own) the button does nothing.
  void NextButtonPressed();

  void OnEnable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("panel", panel);
    a("levelTxt", levelTxt);
    a("scoreTxt", scoreTxt);
    a("nextBtn", nextBtn);
  }

 private:
  engine::Coroutine ShowRoutine();
};
