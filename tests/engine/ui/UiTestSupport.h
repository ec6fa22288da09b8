#pragma once
// A headless world with a portrait screen and an overlay canvas, plus a component that records
// every pointer event it gets.
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/HeadlessWorld.h"

namespace uitest {

struct Received {
  std::string what;
  engine::Vector2 position, pressPosition, delta;
  engine::PointerEventData::InputButton button;
  int pointerId;
};

class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  std::vector<Received> events;
  void OnPointerEnter(engine::PointerEventData& e) override { Add("enter", e); }
  void OnPointerExit(engine::PointerEventData& e) override { Add("exit", e); }
  void OnPointerDown(engine::PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(engine::PointerEventData& e) override { Add("click", e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Add("begin", e); }
  void OnDrag(engine::PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(engine::PointerEventData& e) override { Add("end", e); }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.what);
    return out;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (auto& e : events) n += e.what == what;
    return n;
  }
  const Received* first(const std::string& what) const {
    for (auto& e : events)
      if (e.what == what) return &e;
    return nullptr;
  }

 private:
  void Add(const char* what, const engine::PointerEventData& e) {
    events.push_back({what, e.position, e.pressPosition, e.delta, e.button, e.pointerId});
  }
};

// Screen 540 × 960 pixels; the canvas lays out a 1080 × 1920 design at scale 0.5.
class UiWorld : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    engine::Input::SetScreenSize({540, 960});
    GameObject* go = Create("Canvas");
    canvas = go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::CanvasScaler>();
    root = canvas->rectTransform();
    engine::Canvas::UpdateCanvases();
  }

  // A UI object with an image, placed by its centre in design units from the canvas's
  // lower-left corner.
  engine::RectTransform* Panel(const std::string& name, engine::Vector2 centre,
                               engine::Vector2 size, engine::Transform* parent = nullptr) {
    engine::RectTransform* rt =
        engine::RectTransform::Create(name, parent ? parent : root->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    rt->gameObject()->AddComponent<engine::Image>();
    return rt;
  }
  // Moves the mouse (screen pixels) with the left button held or not, and runs a frame.
  void Mouse(engine::Vector2 pixels, bool down, int pointerId = -1) {
    engine::EventSystem::InjectPointer(pointerId, pixels, down);
    Step();
  }

  engine::Canvas* canvas = nullptr;
  engine::RectTransform* root = nullptr;
};

}  // namespace uitest
