/*
 * Turns two keys into a pause toggle and a debug overlay. Awake builds the overlay's canvas and
 * label and leaves them hidden; SetOverlay then switches label, gizmos and the app's callback
 * together. While the overlay is on, Update asks the splines and followers for their gizmos and
 * refreshes the frame time every frame.
 */
#include "AppControls.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/spine/GameManager.h"
#include "splines/Bendara.h"
#include "splines/SimpleFollowersClass.h"

void AppControls::Awake() {
  // The overlay's frame-time label, on a canvas of its own above everything else.
  engine::RectTransform* root = engine::RectTransform::Create("Debug Overlay");
  auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 1000;
  // Marks the root, which carries the label with it through scene changes.
  engine::GameObject::DontDestroyOnLoad(root->gameObject());
  engine::RectTransform* label = engine::RectTransform::Create("Frame Time", root->transform());
  label->SetAnchors({0, 1}, {0, 1});
  label->SetPivot({0, 1});
  // Anchor and pivot are both the top left corner and y points up, so this is 12 right and 12 down
  // from it.
  label->SetAnchoredPosition({12, -12});
  label->SetSizeDelta({420, 40});
  auto* text = label->gameObject()->AddComponent<engine::Text>();
  text->SetFontSize(22);
  text->SetColor({1, 1, 0.4f, 1});
  text->SetAlignment(engine::TextAnchor::UpperLeft);
  // Keeps the label from catching pointer events meant for the game below it.
  text->raycastTarget = false;
  stats_ = text;
  root->gameObject()->SetActive(false);
  engine::Debug::SetGizmosEnabled(false);
}

void AppControls::SetOverlay(bool on) {
  overlay_ = on;
  engine::Debug::SetGizmosEnabled(on);
  // Before Awake stats_ is empty, and the state is merely stored and passed on.
  if (stats_) stats_->gameObject()->transform()->root()->gameObject()->SetActive(on);
  if (onOverlayChanged) onOverlayChanged(on);
}

void AppControls::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
    if (GameManager* gm = GameManager::Instance()) gm->TogglePause();
  if (engine::Input::GetKeyDown(engine::KeyCode::F1)) SetOverlay(!overlay_);
  if (!overlay_) return;

  for (auto* spline : engine::FindObjectsOfType<Tarnwick::Bendara>())
    spline->OnDrawGizmosSelected();
  for (auto* followers : engine::FindObjectsOfType<Tarnwick::SimpleFollowersClass>())
    followers->OnDrawGizmosSelected();
  float ms = engine::Time::unscaledDeltaTime() * 1000.0f;
  // The first sample is taken whole, later ones weigh 5 %: an average of 20 ms followed by a 40 ms
  // frame gives 19 + 2 = 21 ms.
  smoothedMs_ = smoothedMs_ == 0 ? ms : smoothedMs_ * 0.95f + ms * 0.05f;
  char line[96];
  std::snprintf(line, sizeof line, "frame %.1f ms  (%.0f fps)", smoothedMs_,
                smoothedMs_ > 0 ? 1000.0f / smoothedMs_ : 0.0f);
  if (stats_) stats_->SetText(line);
}
