#pragma once
// Internal: the Bullet object of a collider and the world it may sit in. Only engine/physics
// includes this (Bullet headers stay out of the public ones).
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {
class Collider;
namespace detail {

struct ColliderBody {
  btCollisionObject object;
  bool inWorld = false;
};

// The one collision world, created on first use and never destroyed (colliders may outlive any
// static owner at exit).
class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  void Register(Collider* c) { colliders.push_back(c); }
  void Unregister(Collider* c);
  void Remove(ColliderBody& body);
  void Add(ColliderBody& body);
  void Sync();

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<Collider*> colliders;
};

inline btVector3 ToBt(float x, float y, float z) { return btVector3(x, y, z); }

}  // namespace detail
}  // namespace engine
