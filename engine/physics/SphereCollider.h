#pragma once
// A sphere in the object's local frame; its radius scales with the largest scale component.
#include <memory>

#include "engine/physics/Collider.h"

class btSphereShape;

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider();
  ~SphereCollider() override;

  Vector3 center;       // local space
  float radius = 0.5f;  // local space, drawing units

  btCollisionShape* SyncShape(Vector3 lossyScale) override;
  bool Intersect(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) override;
  Vector3 localCenter() const override { return center; }

  template <class Archive> void Reflect(Archive& a) {
    a("center", center);
    a("radius", radius);
  }

 private:
  std::unique_ptr<btSphereShape> shape_;
  float builtRadius_ = -1;
};

}  // namespace engine
