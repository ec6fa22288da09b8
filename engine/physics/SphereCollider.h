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

#if GLYPHROLL_PHYSICS_BULLET
  btCollisionShape* SyncShape(Vector3 lossyScale) override;
#endif
  bool Intersect(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) override;
  Vector3 localCenter() const override { return center; }

  template <class Archive> void Reflect(Archive& a) {
    a("center", center);
    a("radius", radius);
  }

 private:
  // Radius in world units: the local radius times the largest scale component.
  float WorldRadius(Vector3 lossyScale) const;
#if GLYPHROLL_PHYSICS_BULLET
  std::unique_ptr<btSphereShape> shape_;
  float builtRadius_ = -1;
#endif
};

}  // namespace engine
