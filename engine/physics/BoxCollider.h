#pragma once
// An axis-aligned box in the object's local frame, scaled with the object.
#include <memory>

#include "engine/physics/Collider.h"

class btBoxShape;

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider();
  ~BoxCollider() override;

  Vector3 center;                 // local space
  Vector3 size = Vector3::one();  // local space, drawing units

#if GLYPHROLL_PHYSICS_BULLET
  btCollisionShape* SyncShape(Vector3 lossyScale) override;
#endif
  bool Intersect(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) override;
  Vector3 localCenter() const override { return center; }

  template <class Archive> void Reflect(Archive& a) {
    a("center", center);
    a("size", size);
  }

#if GLYPHROLL_PHYSICS_BULLET
 private:
  std::unique_ptr<btBoxShape> shape_;
  Vector3 builtSize_, builtScale_;
#endif
};

}  // namespace engine
