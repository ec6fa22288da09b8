#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

#include "engine/physics/detail/ColliderBody.h"

namespace engine {

BoxCollider::BoxCollider() = default;

BoxCollider::~BoxCollider() {
  // The world must forget the object before its shape goes.
  detail::PhysicsWorld::Get().Remove(body());
}

#if GLYPHROLL_PHYSICS_BULLET
btCollisionShape* BoxCollider::SyncShape(Vector3 lossyScale) {
  Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  if (!shape_ || !(half.x == builtSize_.x && half.y == builtSize_.y && half.z == builtSize_.z)) {
    detail::PhysicsWorld::Get().Remove(body());
    shape_ = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // No collision margin: a margin rounds the box's edges and corners, so rays would hit short
    // of them.
    shape_->setMargin(0);
    builtSize_ = half;
    builtScale_ = Vector3::one();
  }
  detail::Rescale(*shape_, lossyScale, builtScale_);
  return shape_.get();
}
#endif

}  // namespace engine

namespace engine {

bool BoxCollider::Intersect(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) {
  Transform* t = transform();
  const Vector3 scale = t->lossyScale();
  if (std::fabs(scale.x) < 1e-12f || std::fabs(scale.y) < 1e-12f || std::fabs(scale.z) < 1e-12f)
    return false;
  // Slabs in the box's own frame; the ray parameter stays the world distance.
  const Vector3 lo = t->InverseTransformPoint(origin) - center;
  const Vector3 ld = t->InverseTransformVector(direction);
  const Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  float enter = -std::numeric_limits<float>::infinity(),
        exit = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ld[i]) < 1e-12f) {
      if (lo[i] < -half[i] || lo[i] > half[i]) return false;
      continue;
    }
    float t0 = (-half[i] - lo[i]) / ld[i], t1 = (half[i] - lo[i]) / ld[i];
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      side = s;
    }
    exit = std::min(exit, t1);
  }
  if (axis < 0 || enter > exit || enter < 0 || enter > maxDistance) return false;
  Vector3 localNormal;
  localNormal[axis] = side;
  // Normals take the inverse scale (the inverse transpose of the object's matrix).
  localNormal = {localNormal.x / scale.x, localNormal.y / scale.y, localNormal.z / scale.z};
  hit.distance = enter;
  hit.point = origin + direction * enter;
  hit.normal = t->TransformDirection(localNormal).normalized();
  return true;
}

}  // namespace engine
