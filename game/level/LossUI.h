#pragma once
// The loss screen: shown as soon as the level is lost, with the level failed; its button
// plays the level again (through the game manager, or by reloading the open scene without one).
// Depends on: engine/core, engine/ui (Text, Button), EventManager, GameManager.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class LossUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;   // (scene)
  engine::Ref<engine::Text> levelTxt;      // (scene)
  engine::Ref<engine::Button> restartBtn;  // (scene)

  void PlayerFailed();
  void Restart();

  void OnEnable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("panel", panel);
    a("levelTxt", levelTxt);
    a("restartBtn", restartBtn);
  }
};
