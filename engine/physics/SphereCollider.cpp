/*
 * Solves ray against sphere in world space; under Bullet, a sphere shape also gives the broadphase
 * a box to find. Both take their radius from WorldRadius, so they agree in size.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

#include "engine/physics/detail/ColliderBody.h"

namespace engine {

SphereCollider::SphereCollider() = default;

// Leaves the world before shape_ is freed, so Bullet holds no object with a dead shape; the base
// destructor's own Remove then returns early.
SphereCollider::~SphereCollider() { detail::PhysicsWorld::Get().Remove(body()); }

float SphereCollider::WorldRadius(Vector3 lossyScale) const {
  return std::fabs(radius) *
         std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
}

#if GLYPHROLL_PHYSICS_BULLET
btCollisionShape* SphereCollider::SyncShape(Vector3 lossyScale) {
  float r = WorldRadius(lossyScale);
  if (!shape_) shape_ = std::make_unique<btSphereShape>(r);
  if (r != builtRadius_) {
    shape_->setUnscaledRadius(r);
    builtRadius_ = r;
  }
  return shape_.get();
}
#endif

}  // namespace engine

namespace engine {

bool SphereCollider::Intersect(Vector3 origin, Vector3 direction, float maxDistance,
                               RaycastHit& hit) {
  Transform* t = transform();
  const Vector3 c = t->TransformPoint(center);
  const float r = WorldRadius(t->lossyScale());
  const Vector3 oc = origin - c;
  const float cc = Vector3::Dot(oc, oc) - r * r;
  if (cc < 0 || r <= 0) return false;  // starts inside
  const float b = Vector3::Dot(oc, direction);
  // With a unit direction the quadratic's leading factor is 1. A centre 5 ahead with r 1 gives cc
  // 24, b -5, disc 1 and d 4.
  const float disc = b * b - cc;
  if (disc < 0) return false;
  const float d = -b - std::sqrt(disc);
  if (d < 0 || d > maxDistance) return false;
  hit.distance = d;
  hit.point = origin + direction * d;
  hit.normal = (hit.point - c).normalized();
  return true;
}

}  // namespace engine
