/*
 * Converts between screen points and UI rectangles by casting a ray onto the rectangle's plane.
 * The containment test builds on the local-point conversion, which builds on the world-point one,
 * so a null rectangle or a missed plane is caught once and passed up as false. Without a camera,
 * world x and y are taken as screen pixels.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 p) {
  if (camera) return camera->ScreenPointToRay({p.x, p.y, 0});
  // The ray starts 100 units in front of the z = 0 plane, so a rectangle lying there is hit at
  // distance 100.
  return Ray({p.x, p.y, -100.0f}, Vector3::forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 w) {
  if (!camera) return {w.x, w.y};
  Vector3 s = camera->WorldToScreenPoint(w);
  return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const Camera* camera,
                                                              Vector3& worldPoint) {
  if (!rect || !rect->transform()) return false;
  const Transform* t = rect->transform();
  Ray ray = ScreenPointToRay(camera, screenPoint);
  Vector3 normal = t->rotation() * Vector3::back();
  Vector3 origin = t->position();
  float denom = Vector3::Dot(ray.direction, normal);
  // A ray almost parallel to the plane would divide by nearly zero.
  if (std::fabs(denom) < 1e-8f) return false;
  float dist = Vector3::Dot(origin - ray.origin, normal) / denom;
  if (dist < 0.0f) return false;
  worldPoint = ray.GetPoint(dist);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const Camera* camera,
                                                              Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  // Undoes the object's rotation and scale, leaving a point relative to the pivot, as rect() is.
  Vector3 local = rect->transform()->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vector2 screenPoint, const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  return rect->rect().Contains(local);
}

Rect RectTransformUtility::ScreenRect(const GameObject* uiObject) {
  const auto* rect = uiObject ? uiObject->GetComponent<RectTransform>() : nullptr;
  if (!rect) return {};
  Vector3 c[4];
  rect->GetWorldCorners(c);
  // Opposite corners are enough while the sides run parallel to the screen's; the min and max keep
  // the order right when the object is mirrored.
  return Rect::MinMaxRect(std::fmin(c[0].x, c[2].x), std::fmin(c[0].y, c[2].y),
                          std::fmax(c[0].x, c[2].x), std::fmax(c[0].y, c[2].y));
}

}  // namespace engine
