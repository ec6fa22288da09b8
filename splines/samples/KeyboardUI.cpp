#include "splines/samples/KeyboardUI.h"

#include "engine/core/GameObject.h"

namespace Tarnwick {

using engine::KeyCode;

void KeyboardUI::Start() {
  // The spline's data is read through `bendara` every frame: a spline set later (by a sample
  // that builds one at start) is picked up too.
  Update();
}

KeyCode KeyboardUI::KeyOf(const engine::Image* image) const {
  const Tarnwick::Bendara* spline = bendara.get();
  static const BendaraData kDefaults;
  const BendaraData& data = spline ? spline->BendaraData : kDefaults;
  if (!image) return KeyCode::None;
  if (image == Up.get()) return data.UpKey;
  if (image == Down.get()) return data.DownKey;
  if (image == Left.get()) return data.LeftKey;
  if (image == Right.get()) return data.RightKey;
  return KeyCode::None;
}

void KeyboardUI::Show(engine::Image* image) {
  if (!image) return;
  const bool held = engine::Input::GetKey(KeyOf(image));
  const engine::SpriteShape shape = held ? Pressed : UnPressed;
  if (image->shape() != shape) image->SetShape(shape);
  image->SetColor(held ? PressedColor : UnPressedColor);
}

void KeyboardUI::Update() {
  for (engine::Image* image : {Up.get(), Down.get(), Left.get(), Right.get()}) Show(image);
}

void KeyboardUI::OnPointerDown(engine::PointerEventData& eventData) {
  // The image under the finger, or the one whose child was hit.
  for (engine::GameObject* go = eventData.pointerCurrentRaycast.gameObject.get(); go;
       go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
    const KeyCode key = KeyOf(go->GetComponent<engine::Image>());
    if (key == KeyCode::None) continue;
    touches_[eventData.pointerId] = key;
    engine::Input::FeedKey(key, true);
    return;
  }
}

void KeyboardUI::OnPointerUp(engine::PointerEventData& eventData) {
  auto it = touches_.find(eventData.pointerId);
  if (it == touches_.end()) return;
  const KeyCode key = it->second;
  touches_.erase(it);
  for (const auto& [id, held] : touches_)
    if (held == key) return;  // another finger still holds it
  engine::Input::FeedKey(key, false);
}

void KeyboardUI::OnDisable() {
  for (const auto& [id, key] : touches_) engine::Input::FeedKey(key, false);
  touches_.clear();
}

}  // namespace Tarnwick
