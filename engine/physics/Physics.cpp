#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/ColliderBody.h"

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
#if GLYPHROLL_PHYSICS_BULLET
  world.removeCollisionObject(&body.object);
#endif
  body.inWorld = false;
}

void PhysicsWorld::Add(ColliderBody& body) {
  if (body.inWorld) return;
#if GLYPHROLL_PHYSICS_BULLET
  world.addCollisionObject(&body.object);
#endif
  body.inWorld = true;
}

#if GLYPHROLL_PHYSICS_BULLET
static Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
#endif

void PhysicsWorld::Sync() {
  for (Collider* c : colliders) {
    ColliderBody& body = c->body();
    GameObject* go = c->gameObject();
    const bool usable =
        Object::IsAlive(c) && c->enabled() && go && Object::IsAlive(go) && go->activeInHierarchy();
    if (!usable) {
      Remove(body);
      continue;
    }
#if !GLYPHROLL_PHYSICS_BULLET
    if (c->HasShape())
      Add(body);
    else
      Remove(body);
  }
#else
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
    body.object.setWorldTransform(
        btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(origin.x, origin.y, origin.z)));
    Add(body);
  }
  world.updateAabbs();
#endif
}

namespace {

#if GLYPHROLL_PHYSICS_BULLET

// Objects whose bounding boxes the ray crosses.
struct Candidates : btBroadphaseRayCallback {
  Candidates(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] =
          dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<btCollisionObject*> objects;
};
#endif

bool InMask(int layer, int mask) {
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

}  // namespace
}  // namespace detail

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
  float length = std::min(maxDistance, kMaxRayLength);
  auto& w = detail::PhysicsWorld::Get();
  w.Sync();
  std::vector<Collider*> candidates;
#if GLYPHROLL_PHYSICS_BULLET
  Vector3 end = origin + dir * length;
  // Bullet's broadphase finds the candidates; each collider's exact test picks the closest.
  detail::Candidates crossed(btVector3(origin.x, origin.y, origin.z),
                             btVector3(end.x, end.y, end.z));
  w.broadphase.rayTest(btVector3(origin.x, origin.y, origin.z), btVector3(end.x, end.y, end.z),
                       crossed);
  for (btCollisionObject* obj : crossed.objects)
    if (auto* c = obj ? static_cast<Collider*>(obj->getUserPointer()) : nullptr)
      candidates.push_back(c);
#else
  for (Collider* c : w.colliders)
    if (c->body().inWorld) candidates.push_back(c);
#endif
  bool found = false;
  RaycastHit best;
  for (Collider* c : candidates) {
    if (!detail::InMask(c->layer(), layerMask)) continue;
    RaycastHit h;
    if (!c->Intersect(origin, dir, found ? best.distance : length, h)) continue;
    h.collider = c;
    best = h;
    found = true;
  }
  if (found) hit = best;
  return found;
}

void Physics::SyncTransforms() { detail::PhysicsWorld::Get().Sync(); }

int Physics::colliderCount() {
#if GLYPHROLL_PHYSICS_BULLET
  return detail::PhysicsWorld::Get().world.getNumCollisionObjects();
#else
  const auto& colliders = detail::PhysicsWorld::Get().colliders;
  return static_cast<int>(std::count_if(colliders.begin(), colliders.end(),
                                        [](Collider* c) { return c->body().inWorld; }));
#endif
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Collider::Collider() : body_(std::make_unique<detail::ColliderBody>()) {
#if GLYPHROLL_PHYSICS_BULLET
  body_->object.setUserPointer(this);
#endif
  detail::PhysicsWorld::Get().Register(this);
}

Collider::~Collider() { detail::PhysicsWorld::Get().Unregister(this); }

int Collider::layer() const {
  GameObject* go = gameObject();
  return go ? go->layer : 0;
}

}  // namespace engine
