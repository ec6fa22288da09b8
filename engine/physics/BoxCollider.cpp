#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/detail/ColliderBody.h"

namespace engine {

BoxCollider::BoxCollider() = default;

BoxCollider::~BoxCollider() {
  // The world must forget the object before its shape goes.
  detail::PhysicsWorld::Get().Remove(body());
}

btCollisionShape* BoxCollider::SyncShape(Vector3 lossyScale) {
  Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  if (!shape_ || !(half.x == builtSize_.x && half.y == builtSize_.y && half.z == builtSize_.z)) {
    detail::PhysicsWorld::Get().Remove(body());
    shape_ = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    builtSize_ = half;
    builtScale_ = Vector3::one();
  }
  if (!(lossyScale.x == builtScale_.x && lossyScale.y == builtScale_.y && lossyScale.z == builtScale_.z)) {
    shape_->setLocalScaling(btVector3(lossyScale.x, lossyScale.y, lossyScale.z));
    builtScale_ = lossyScale;
  }
  return shape_.get();
}

}  // namespace engine
