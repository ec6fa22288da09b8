#pragma once
// Screen points against UI rectangles. Screen points are pixels, origin bottom-left. The camera
// is the one that sees the rectangle's canvas; none for overlay canvases, whose world space is
// the screen. The point is cast as a ray onto the rectangle's plane, so rotated and
// world-space rectangles work too.
// Depends on engine/render (Camera, Ray).
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"

namespace engine {

class GameObject;
class RectTransform;

class RectTransformUtility {
 public:
  // The point of `rect`'s local plane under `screenPoint` (local units, origin at the pivot).
  // False when the ray misses the plane (parallel, or behind the camera); `localPoint` is then
  // left unchanged.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector3& worldPoint);
  // Whether the screen point falls inside the rectangle (min edges inclusive, max exclusive).
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                           const Camera* camera);
  // The ray a screen point casts: from the camera, or straight into the screen without one.
  static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
  // The screen rectangle (pixels) of a UI object on an overlay canvas, whose world space is the
  // screen: what a finger must touch to press it. Empty for an object without a RectTransform.
  static Rect ScreenRect(const GameObject* uiObject);
};

}  // namespace engine
