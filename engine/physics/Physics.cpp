#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/ColliderBody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {
namespace detail {

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

void PhysicsWorld::Unregister(Collider* c) {
  Remove(c->body());
  colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
}

void PhysicsWorld::Remove(ColliderBody& body) {
  if (!body.inWorld) return;
  world.removeCollisionObject(&body.object);
  body.inWorld = false;
}

void PhysicsWorld::Add(ColliderBody& body) {
  if (body.inWorld) return;
  world.addCollisionObject(&body.object);
  body.inWorld = true;
}

static Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

void PhysicsWorld::Sync() {
  for (Collider* c : colliders) {
    ColliderBody& body = c->body();
    GameObject* go = c->gameObject();
    const bool usable = Object::IsAlive(c) && c->enabled() && go && Object::IsAlive(go) && go->activeInHierarchy();
    if (!usable) {
      Remove(body);
      continue;
    }
    Transform* t = go->transform();
    btCollisionShape* shape = c->SyncShape(Abs(t->lossyScale()));
    if (!shape) {
      Remove(body);
      continue;
    }
    if (body.object.getCollisionShape() != shape) {
      Remove(body);
      body.object.setCollisionShape(shape);
    }
    Vector3 origin = t->TransformPoint(c->localCenter());
    Quaternion q = t->rotation();
    body.object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(origin.x, origin.y, origin.z)));
    Add(body);
  }
  world.updateAabbs();
}

namespace {

// Closest hit among colliders whose layer is in the mask.
struct MaskedClosestRay : btCollisionWorld::ClosestRayResultCallback {
  MaskedClosestRay(const btVector3& from, const btVector3& to, int mask)
      : ClosestRayResultCallback(from, to), mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* c = obj ? static_cast<const Collider*>(obj->getUserPointer()) : nullptr;
    if (!c) return false;
    int layer = c->layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask_) >> layer) & 1u);
  }
  int mask_;
};

}  // namespace
}  // namespace detail

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit) {
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
  float length = std::min(maxDistance, kMaxRayLength);
  auto& w = detail::PhysicsWorld::Get();
  w.Sync();
  Vector3 end = origin + dir * length;
  btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
  detail::MaskedClosestRay cb(from, to, layerMask);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  w.world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const btVector3& p = cb.m_hitPointWorld;
  btVector3 n = cb.m_hitNormalWorld;
  if (n.length2() > 0) n.normalize();
  hit.point = {p.x(), p.y(), p.z()};
  hit.normal = {n.x(), n.y(), n.z()};
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = static_cast<Collider*>(cb.m_collisionObject->getUserPointer());
  return true;
}

void Physics::SyncTransforms() { detail::PhysicsWorld::Get().Sync(); }

int Physics::colliderCount() { return detail::PhysicsWorld::Get().world.getNumCollisionObjects(); }

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Collider::Collider() : body_(std::make_unique<detail::ColliderBody>()) {
  body_->object.setUserPointer(this);
  detail::PhysicsWorld::Get().Register(this);
}

Collider::~Collider() { detail::PhysicsWorld::Get().Unregister(this); }

int Collider::layer() const {
  GameObject* go = gameObject();
  return go ? go->layer : 0;
}

}  // namespace engine
