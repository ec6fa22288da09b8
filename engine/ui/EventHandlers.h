#pragma once
// Pointer event handler interfaces. A component implements the ones it wants next to its
// Behaviour base:
//
//   class DrawPanel : public engine::Behaviour, public engine::IBeginDragHandler,
//                     public engine::IDragHandler, public engine::IEndDragHandler { ... };
//
// The event system sends an event to the first object, from the one under the pointer up
// through its parents, that has a component implementing the handler; every such component on
// that object (active and enabled) gets it. Enter and exit go to each object on the way.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Press and release on the same object, without a drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// At the press, on the object that would take the drag.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

// Once the pointer has moved the drag threshold away from the press position.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// Every frame the pointer moves during a drag (the object must implement this one to be dragged).
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// On the object under the pointer when a drag ends there.
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};

// Finding and calling handlers.
class ExecuteEvents {
 public:
  // Whether `go` has an active, enabled component implementing H.
  template <class H> static bool CanHandle(const GameObject* go) {
    if (!go || !Object::IsAlive(go) || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
      if (Usable<H>(c.get())) return true;
    return false;
  }
  // The first object from `go` up through its parents that handles H.
  template <class H> static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go && Object::IsAlive(go) ? go->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }
  // Calls `fn` on every H component of `go`; returns whether there was one.
  template <class H, class F> static bool Execute(GameObject* go, F fn) {
    if (!go || !Object::IsAlive(go)) return false;
    std::vector<std::pair<int, Component*>> targets;
    for (auto& c : go->components())
      if (Usable<H>(c.get())) targets.push_back({c->GetInstanceID(), c.get()});
    for (auto& [id, c] : targets)
      if (Object::IsAlive(id) && Usable<H>(c)) fn(*dynamic_cast<H*>(c));  // handlers may destroy
    return !targets.empty();
  }
  // Execute on GetEventHandler<H>(go); returns the object that handled it (none if the handler
  // destroyed it).
  template <class H, class F> static Ref<GameObject> ExecuteHierarchy(GameObject* go, F fn) {
    Ref<GameObject> target = GetEventHandler<H>(go);
    if (target) Execute<H>(target.get(), fn);
    return target;
  }

 private:
  template <class H> static bool Usable(Component* c) {
    if (!dynamic_cast<H*>(c) || !Object::IsAlive(c)) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
  }
};

}  // namespace engine
