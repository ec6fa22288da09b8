#pragma once
// Delivers pointer events to UI objects, once per frame in the Runtime's UIEvents phase (right
// after input is polled, before FixedUpdate and Update).
//
// Pointers come from engine::Input, which the backend feeds from SDL and tests or the autoplay
// bot feed through InjectPointer (the same calls): the mouse buttons share the pointer position
// (pointer ids -1, -2, -3 for left, right, middle); a primary finger arrives as the left button.
// With multi-touch on, other fingers are pointers of their own (their finger id). A finger that
// lifts also leaves the object it was over (pointer exit); a mouse keeps hovering.
//
// Each frame, per pointer: the topmost raycast-target graphic under it is found (overlay canvases
// above world-space ones, higher sortingOrder above lower, later siblings above earlier), enter
// and exit are sent as the hovered chain changes, then press (down, potential drag), release
// (up, click when released on the object that took the press, drop, end drag) and movement
// (begin drag once the pointer is pixelDragThreshold from the press position, then drag).
// Depends on engine/core (Runtime, Input), engine/ui.
#include <map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem {
 public:
  static EventSystem& current();

  // Pixels a press must travel before it becomes a drag.
  int pixelDragThreshold = 5;
  // Off: no pointer is processed (the state of pointers is kept).
  bool enabled = true;

  // Adds the UIEvents hook if it isn't there (again after a Runtime::Reset). Canvases call it
  // when enabled.
  static void EnsureRegistered();
  // One frame: lays out the canvases, then processes every pointer. Run by the hook.
  void Process();
  // Graphics under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  // Whether the pointer is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The state of a pointer, or none if it was never seen.
  const PointerEventData* pointer(int pointerId) const;
  // Forgets every pointer without sending events.
  void Reset();

  // Moves the pointer and sets its button as the backend does for the mouse: id -1, -2, -3 for
  // the left, right and middle button. The events follow at the next frame's UIEvents phase.
  static void InjectPointer(int pointerId, Vector2 position, bool down);

 private:
  EventSystem() = default;
  struct Pointer {
    PointerEventData data;
    bool seen = false;
  };
  Pointer& State(int id);
  void ProcessPrimary();
  void ProcessTouches();
  void Track(Pointer& p, Vector2 position, const RaycastResult& hit);
  void ProcessButton(PointerEventData& d, bool down, bool up, bool held);
  void Press(PointerEventData& d);
  void Release(PointerEventData& d);
  void DragStep(PointerEventData& d);
  void HandleEnterExit(PointerEventData& d, GameObject* newEnter);

  std::map<int, Pointer> pointers_;
  bool lastWasTouch_ = false;
  Vector2 lastMousePosition_;
  bool hooked_ = false;
};

}  // namespace engine
