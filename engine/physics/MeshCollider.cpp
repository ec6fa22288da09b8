#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/physics/detail/ColliderBody.h"

namespace engine {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() { detail::PhysicsWorld::Get().Remove(body()); }

void MeshCollider::SetMesh(const std::vector<Vector3>& vertices,
                           const std::vector<int>& triangles) {
  detail::PhysicsWorld::Get().Remove(body());
  scaled_.reset();
  shape_.reset();
  vertices_ = vertices;
  triangles_ = triangles;
  mesh_ = std::make_unique<btTriangleMesh>();
  triangleCount_ = 0;
  const int n = static_cast<int>(vertices.size());
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    auto v = [&](int k) { return btVector3(vertices[k].x, vertices[k].y, vertices[k].z); };
    mesh_->addTriangle(v(a), v(b), v(c));
    ++triangleCount_;
  }
  if (triangleCount_ > 0) {
    shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
    scaled_ = std::make_unique<btScaledBvhTriangleMeshShape>(shape_.get(), btVector3(1, 1, 1));
    builtScale_ = Vector3::one();
  }
}

btCollisionShape* MeshCollider::SyncShape(Vector3 lossyScale) {
  if (!scaled_) return nullptr;
  if (!(lossyScale.x == builtScale_.x && lossyScale.y == builtScale_.y &&
        lossyScale.z == builtScale_.z)) {
    scaled_->setLocalScaling(btVector3(lossyScale.x, lossyScale.y, lossyScale.z));
    builtScale_ = lossyScale;
  }
  return scaled_.get();
}

}  // namespace engine

namespace engine {

bool MeshCollider::Intersect(Vector3 origin, Vector3 direction, float maxDistance,
                             RaycastHit& hit) {
  if (!scaled_) return false;
  const Vector3 end = origin + direction * maxDistance;
  const btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btTransform fromT, toT;
  fromT.setIdentity();
  fromT.setOrigin(from);
  toT.setIdentity();
  toT.setOrigin(to);
  btCollisionObject& obj = body().object;
  btCollisionWorld::rayTestSingle(fromT, toT, &obj, obj.getCollisionShape(),
                                  obj.getWorldTransform(), cb);
  if (!cb.hasHit()) return false;
  btVector3 n = cb.m_hitNormalWorld;
  if (n.length2() > 0) n.normalize();
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = {cb.m_hitPointWorld.x(), cb.m_hitPointWorld.y(), cb.m_hitPointWorld.z()};
  hit.normal = {n.x(), n.y(), n.z()};
  return true;
}

}  // namespace engine
