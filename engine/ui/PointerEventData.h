#pragma once
// What a pointer event handler is told: which pointer and button, where it is and was pressed
// (screen pixels, origin bottom-left), the movement since the last frame, and the cameras of the
// canvases under the press and under the pointer (none for overlay canvases).
// Depends on engine/core, engine/render (Camera).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"

namespace engine {

class Canvas;
class Graphic;

// A graphic under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Ref<Camera> camera;  // the canvas's event camera; none for overlay canvases
  Vector3 worldPosition;
  Vector2 screenPosition;
  bool valid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  // -1, -2, -3: the mouse buttons (a primary finger is the left one); 0 and up: other fingers.
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;       // now
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the press began (the start of a drag)
  Ref<Camera> pressEventCamera;
  Ref<Camera> enterEventCamera;
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  double clickTime = 0;  // unscaled seconds of the last click
  // An IInitializePotentialDragHandler may clear it so a drag starts without the threshold.
  bool useDragThreshold = true;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object the pointer is over (the lowest one that took the enter event's path), the one
  // that took the press, the raw object hit at the press, and the one receiving drags.
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  // Every object between pointerEnter and the root that was sent an enter event.
  std::vector<Ref<GameObject>> hovered;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
