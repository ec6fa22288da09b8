#pragma once
// A control that raises onClick when clicked with the left button (or tapped), if interactable.
// Listeners are added in code or wired in scene files.
// Depends on engine/ui (Selectable).
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // Clicks the button from code (as a tap would), if it is active and interactable.
  void Press();

  template <class Archive> void Reflect(Archive& a) {
    Selectable::Reflect(a);
    a("onClick", onClick);
  }
};

}  // namespace engine
