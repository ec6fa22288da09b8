/*
 * Tints a graphic to match the control's state. Pointer events and setters change a flag or the
 * target, then call UpdateVisualState, which derives the state afresh and fades to its colour. The
 * state itself is never stored, so the flags and the CanvasGroup check remain its only source.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  // An unchanged value returns early, so it doesn't start another fade.
  if (interactable_ == on) return;
  interactable_ = on;
  UpdateVisualState(false);
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
  targetGraphic_ = g;
  UpdateVisualState(true);
}

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  // Disabled wins over both flags. Dragging off a held control shows Normal, and coming back shows
  // Pressed again, because leaving clears only pointerInside_.
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::UpdateVisualState(bool instant) {
  Graphic* g = targetGraphic();
  if (!g) return;
  Color c = colors.normalColor;
  switch (currentState()) {
    case State::Normal:
      c = colors.normalColor;
      break;
    case State::Highlighted:
      c = colors.highlightedColor;
      break;
    case State::Pressed:
      c = colors.pressedColor;
      break;
    case State::Disabled:
      c = colors.disabledColor;
      break;
  }
  g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnEnable() { UpdateVisualState(true); }

void Selectable::OnDisable() {
  // Without this reset, a control disabled in mid-press would come back Pressed when OnEnable
  // derives the state.
  pointerInside_ = pointerDown_ = false;
  if (Graphic* g = targetGraphic()) g->CrossFadeColor(Color::white(), 0.0f, true, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = true;
  UpdateVisualState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  UpdateVisualState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateVisualState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateVisualState(false);
}

}  // namespace engine
