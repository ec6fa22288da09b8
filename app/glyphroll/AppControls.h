#pragma once
// The keys of the game window: Esc pauses and resumes (through the game manager), F1 toggles the
// debug overlay (the splines' editor-view drawing, gizmos and the frame time in a corner).
// Lives for the whole run beside the game manager.
// Depends on: engine (core, ui, render), splines (Bendara), game (GameManager).
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class AppControls : public engine::Behaviour {
 public:
  // Called with the new state when F1 flips the overlay (the app switches the renderer's gizmos).
  std::function<void(bool)> onOverlayChanged;
  bool overlay() const { return overlay_; }
  void SetOverlay(bool on);

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> stats_;
  bool overlay_ = false;
  float smoothedMs_ = 0;
};
