#pragma once
// The loading screen: an opaque full-screen image shown while a level scene loads, faded out
// in 0.1 s on unscaled time once the level is ready. Survives scene loads with the manager.
// Depends on: engine/core, engine/ui (Image), engine/tween.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

class Preloader : public engine::Behaviour {
 public:
  // Red 80, green 100, blue 120 of 255, opaque.
  static constexpr engine::Color kLoadingColor{80.0f / 255.0f, 100.0f / 255.0f, 120.0f / 255.0f,
                                               1.0f};
  static constexpr float kFadeSeconds = 0.1f;  // unscaled seconds

  engine::Ref<engine::GameObject> loadingScreenPanel;  // (scene)
  engine::Ref<engine::Image> loadingImagePanel;        // (scene)

  // Shows the panel with the opaque loading colour; a fade still running is cancelled.
  void StartLoadingScreen();
  // Cancels a fade still running (without completing it), restarts from opaque and fades out;
  // the panel is deactivated when that fade completes.
  void StopLoadingScreen();

  template <class Archive> void Reflect(Archive& a) {
    a("loadingScreenPanel", loadingScreenPanel);
    a("loadingImagePanel", loadingImagePanel);
  }
};
