#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/ColliderBody.h"

namespace engine {

SphereCollider::SphereCollider() = default;

SphereCollider::~SphereCollider() { detail::PhysicsWorld::Get().Remove(body()); }

btCollisionShape* SphereCollider::SyncShape(Vector3 lossyScale) {
  float r = std::fabs(radius) * std::max({lossyScale.x, lossyScale.y, lossyScale.z});
  if (!shape_) shape_ = std::make_unique<btSphereShape>(r);
  if (r != builtRadius_) {
    shape_->setUnscaledRadius(r);
    builtRadius_ = r;
  }
  return shape_.get();
}

}  // namespace engine
