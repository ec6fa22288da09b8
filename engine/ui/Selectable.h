#pragma once
// Base of the controls (button, slider, drop-down): interactable or not (also switched off by
// a CanvasGroup above), with a colour tint of its target graphic per state, cross-faded over
// colors.fadeDuration seconds of real time.
// Depends on engine/ui (Graphic, EventHandlers).
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // seconds

  template <class Archive> void Reflect(Archive& a) {
    a("normalColor", normalColor);
    a("highlightedColor", highlightedColor);
    a("pressedColor", pressedColor);
    a("disabledColor", disabledColor);
    a("colorMultiplier", colorMultiplier);
    a("fadeDuration", fadeDuration);
  }
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, and not switched off by a CanvasGroup.
  bool IsInteractable() const;
  // The graphic tinted per state; the Graphic on the same object when none is set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  ColorBlock colors;
  State currentState() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  template <class Archive> void Reflect(Archive& a) {
    a("interactable", interactable_);
    a("targetGraphic", targetGraphic_);
    a("colors", colors);
  }

 protected:
  void UpdateVisualState(bool instant);

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace engine
