#pragma once
// Sample: shows which keyboard keys of a spline's keyboard followers are held, one image per
// key, and lets those images work as touch keys: a finger on an image holds its key until it is
// lifted, so a phone player can drive keyboard followers and trains. Touch needs the component
// on a parent of the four images (pointer events go up to it).
// Depends on: splines, engine/ui.
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "splines/Bendara.h"

namespace Tarnwick {

class KeyboardUI : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
 public:
  engine::Ref<Tarnwick::Bendara> bendara;  // (scene) the spline whose keys are shown
  // The looks of a held and a free key: a built-in sprite and a tint.
  engine::SpriteShape Pressed = engine::SpriteShape::Circle;
  engine::SpriteShape UnPressed = engine::SpriteShape::RoundedRect;
  engine::Color PressedColor{1, 0.8f, 0.2f, 1};
  engine::Color UnPressedColor{1, 1, 1, 0.85f};
  engine::Ref<engine::Image> Up, Down, Left, Right;  // (scene)

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  template <class Archive> void Reflect(Archive& a) {
    a("bendara", bendara);
    a("Pressed", Pressed);
    a("UnPressed", UnPressed);
    a("PressedColor", PressedColor);
    a("UnPressedColor", UnPressedColor);
    a("Up", Up);
    a("Down", Down);
    a("Left", Left);
    a("Right", Right);
  }

 private:
  // The spline's keys (the arrow keys until a spline is set).
  engine::KeyCode KeyOf(const engine::Image* image) const;
  void Show(engine::Image* image);
  std::map<int, engine::KeyCode> touches_;  // pointer id -> key it holds
};

}  // namespace Tarnwick
