#pragma once
// Result of a raycast: where the ray met a collider, the surface normal there (facing the ray)
// and the distance from the ray origin.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;  // from the ray origin, drawing units
  Collider* collider = nullptr;

  Transform* transform() const;
};

}  // namespace engine
