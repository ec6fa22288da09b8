#pragma once
// Internal: the Bullet object of a collider and the world it may sit in. Only engine/physics
// includes this (Bullet headers stay out of the public ones).
#if GLYPHROLL_PHYSICS_BULLET
#include <btBulletCollisionCommon.h>
#endif

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
namespace detail {

struct ColliderBody {
#if GLYPHROLL_PHYSICS_BULLET
  btCollisionObject object;
#endif
  bool inWorld = false;
};

#if GLYPHROLL_PHYSICS_BULLET
// Scales `shape` to the object's scale when it changed since `builtScale`, and remembers it.
inline void Rescale(btCollisionShape& shape, Vector3 lossyScale, Vector3& builtScale) {
  if (lossyScale.x == builtScale.x && lossyScale.y == builtScale.y && lossyScale.z == builtScale.z)
    return;
  shape.setLocalScaling(btVector3(lossyScale.x, lossyScale.y, lossyScale.z));
  builtScale = lossyScale;
}
#endif

// The one collision world, created on first use and never destroyed (colliders may outlive any
// static owner at exit). Without Bullet it is the list of colliders, and a synced, usable
// collider is "in" it.
class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  void Register(Collider* c) { colliders.push_back(c); }
  void Unregister(Collider* c);
  void Remove(ColliderBody& body);
  void Add(ColliderBody& body);
  void Sync();

#if GLYPHROLL_PHYSICS_BULLET
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
#endif
  std::vector<Collider*> colliders;
};

#if GLYPHROLL_PHYSICS_BULLET
inline btVector3 ToBt(float x, float y, float z) { return btVector3(x, y, z); }
#endif

}  // namespace detail
}  // namespace engine
