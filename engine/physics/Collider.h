#pragma once
// Base of the collider components. A collider takes part in raycasts while it is enabled, alive
// and its object is active in the hierarchy; its layer is the object's layer. The Bullet objects
// behind it live in the .cpp files. Without Bullet (GLYPHROLL_PHYSICS_BULLET unset: the browser
// build) every ray is tested against every collider's own shape.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

class btCollisionShape;

namespace engine {

namespace detail {
struct ColliderBody;
}

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;
  Collider(const Collider&) = delete;
  Collider& operator=(const Collider&) = delete;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  int layer() const;

  // Bullet plumbing (used by Physics).
  detail::ColliderBody& body() { return *body_; }
#if GLYPHROLL_PHYSICS_BULLET
  // Rebuilds or rescales the shape when its parameters or the object's scale changed; returns the
  // shape to use and the offset of its centre in the object's local space.
  virtual btCollisionShape* SyncShape(Vector3 lossyScale) = 0;
#else
  // Whether the collider has a shape to hit (a mesh collider may have no triangles).
  virtual bool HasShape() const { return true; }
#endif
  virtual Vector3 localCenter() const { return {}; }
  // Exact test of the ray (unit `direction`) against this collider as last synced; fills
  // point, normal and distance. A ray starting inside a solid shape does not hit it.
  virtual bool Intersect(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) = 0;

 private:
  bool enabled_ = true;
  std::unique_ptr<detail::ColliderBody> body_;
};

}  // namespace engine
