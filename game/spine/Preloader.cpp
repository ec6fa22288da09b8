#include "game/spine/Preloader.h"

#include "engine/tween/Tween.h"

void Preloader::StartLoadingScreen() {
  // A fade-out still running from the last level would uncover and then hide the screen while
  // the next scene loads.
  engine::Tween::Kill(engine::TweenId(gameObject()), false);
  if (loadingScreenPanel) loadingScreenPanel->SetActive(true);
  if (loadingImagePanel) loadingImagePanel->SetColor(kLoadingColor);
}

void Preloader::StopLoadingScreen() {
  // Fades are tagged with this loading screen's object, so a restart finds the one running.
  const engine::TweenId tag(gameObject());
  engine::Tween::Kill(tag, false);
  if (!loadingImagePanel) {
    if (loadingScreenPanel) loadingScreenPanel->SetActive(false);
    return;
  }
  loadingImagePanel->SetColor(kLoadingColor);
  engine::Ref<engine::GameObject> panel = loadingScreenPanel;
  engine::Tween::Fade(loadingImagePanel.get(), 0.0f, kFadeSeconds)
      .SetUpdate(true)
      .SetId(tag)
      .SetLink(gameObject())
      .OnComplete([panel] {
        if (panel) panel->SetActive(false);
      });
}
