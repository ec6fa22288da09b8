#pragma once
// The pause screen: an on-screen pause button (a phone has no Esc key) and, while the game is
// paused, a screen over the dimmed level with Resume, Restart level and the settings (sound
// effects and vibration on or off, kept in the save record). It follows the game manager's
// state, so Esc (which toggles the manager's pause) shows and hides it too. Without a game
// manager it pauses the time itself and the settings read as on.
// Depends on: engine/core, engine/ui (Button, Text), EventManager, GameManager.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PauseUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;     // the pause screen (scene)
  engine::Ref<engine::Button> pauseBtn;      // the on-screen pause button (scene)
  engine::Ref<engine::Button> resumeBtn;     // (scene)
  engine::Ref<engine::Button> restartBtn;    // (scene)
  engine::Ref<engine::Button> sfxBtn;        // flips the sound effects (scene)
  engine::Ref<engine::Text> sfxTxt;          // "Sound: On" / "Sound: Off" (scene)
  engine::Ref<engine::Button> vibrationBtn;  // flips the vibration (scene)
  engine::Ref<engine::Text> vibrationTxt;    // "Vibration: On" / "Vibration: Off" (scene)

  // Whether the game is paused: the manager's PAUSE state, or this screen's own pause without
  // a manager.
  bool IsPaused() const;
  // The pause button: pauses a level in play (not one that is won or lost).
  void Pause();
  // Resume: back to play.
  void Resume();
  // Restart level: the level from its start (the manager reloads it, which also unpauses).
  void Restart();
  void ToggleSFX();
  void ToggleVibration();
  // Shows the screen while paused, the button while the level is in play, and the settings'
  // texts.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

  template <class Archive> void Reflect(Archive& a) {
    a("panel", panel);
    a("pauseBtn", pauseBtn);
    a("resumeBtn", resumeBtn);
    a("restartBtn", restartBtn);
    a("sfxBtn", sfxBtn);
    a("sfxTxt", sfxTxt);
    a("vibrationBtn", vibrationBtn);
    a("vibrationTxt", vibrationTxt);
  }

 private:
  void LevelOver();

  bool levelOver_ = false;
  bool pausedHere_ = false;  // pause without a manager
};
