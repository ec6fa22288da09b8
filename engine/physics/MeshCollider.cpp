/*
 * Turns a triangle list into something rays can hit. SetMesh filters the triangles and prepares
 * them in one of two forms chosen at compile time: a Bullet triangle shape inside a scaling
 * wrapper, or a flat list of corners. With Bullet, SyncShape applies the object's scale and
 * Intersect asks Bullet about this one body; without it, Intersect walks the corners in world
 * space. Both forms report no hit when no valid triangle was given.
 */
#include "engine/physics/MeshCollider.h"

#if GLYPHROLL_PHYSICS_BULLET
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#endif

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/detail/ColliderBody.h"

namespace engine {

MeshCollider::MeshCollider() = default;

// Runs before the shape members are destroyed, so the world drops the body while its shape still
// exists.
MeshCollider::~MeshCollider() { detail::PhysicsWorld::Get().Remove(body()); }

void MeshCollider::SetMesh(const std::vector<Vector3>& vertices,
                           const std::vector<int>& triangles) {
  // The body has to leave the world before the shapes it may be using are released below.
  detail::PhysicsWorld::Get().Remove(body());
  vertices_ = vertices;
  triangles_ = triangles;
  triangleCount_ = 0;
#if GLYPHROLL_PHYSICS_BULLET
  // Released from the outside in: the wrapper refers to the shape, and the shape to the mesh data,
  // through pointers that don't own them.
  scaled_.reset();
  shape_.reset();
  mesh_ = std::make_unique<btTriangleMesh>();
#else
  corners_.clear();
#endif
  const int n = static_cast<int>(vertices.size());
  // Leftover indices are ignored: 7 indices make two triangles.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // One bad index drops only its own triangle, so triangleCount_ can be below a third of the
    // index count.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
#if GLYPHROLL_PHYSICS_BULLET
    auto v = [&](int k) { return btVector3(vertices[k].x, vertices[k].y, vertices[k].z); };
    mesh_->addTriangle(v(a), v(b), v(c));
#else
    corners_.insert(corners_.end(), {vertices[a], vertices[b], vertices[c]});
#endif
    ++triangleCount_;
  }
#if GLYPHROLL_PHYSICS_BULLET
  // With no triangles scaled_ stays null, which makes SyncShape return null and Intersect return
  // false.
  if (triangleCount_ > 0) {
    shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
    scaled_ = std::make_unique<btScaledBvhTriangleMeshShape>(shape_.get(), btVector3(1, 1, 1));
    // The fresh wrapper starts at scale 1, and builtScale_ has to agree with it for the later
    // Rescale call.
    builtScale_ = Vector3::one();
  }
#endif
}

#if GLYPHROLL_PHYSICS_BULLET
btCollisionShape* MeshCollider::SyncShape(Vector3 lossyScale) {
  if (!scaled_) return nullptr;
  detail::Rescale(*scaled_, lossyScale, builtScale_);
  return scaled_.get();
}
#endif

}  // namespace engine

namespace engine {

#if !GLYPHROLL_PHYSICS_BULLET
// Every triangle, both sides (Moller-Trumbore in world space); the normal faces the ray's origin.
bool MeshCollider::Intersect(Vector3 origin, Vector3 direction, float maxDistance,
                             RaycastHit& hit) {
  Transform* t = transform();
  bool found = false;
  float best = maxDistance;
  Vector3 bestNormal;
  for (std::size_t i = 0; i + 2 < corners_.size(); i += 3) {
    // Corners are stored in local space and transformed for each ray, so moving the object needs
    // no rebuild.
    const Vector3 a = t->TransformPoint(corners_[i]), b = t->TransformPoint(corners_[i + 1]),
                  c = t->TransformPoint(corners_[i + 2]);
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = Vector3::Cross(direction, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) continue;  // ray parallel to the triangle, or a degenerate one
    const float inv = 1.0f / det;
    const Vector3 s = origin - a;
    // u and v weight the second and third corners. The hit is inside when both are at least 0 and
    // their sum is at most 1: u = v = 0.25 is inside, u = v = 0.6 is not.
    const float u = Vector3::Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) continue;
    const Vector3 q = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) continue;
    const float d = Vector3::Dot(e2, q) * inv;
    // best shrinks with each accepted hit, so the nearest triangle wins whatever the order. A
    // negative d lies behind the origin.
    if (d < 0.0f || d > best) continue;
    Vector3 n = Vector3::Cross(e1, e2).normalized();
    if (Vector3::Dot(n, direction) > 0.0f) n = -n;
    best = d;
    bestNormal = n;
    found = true;
  }
  if (!found) return false;
  hit.distance = best;
  hit.point = origin + direction * best;
  hit.normal = bestNormal;
  return true;
}
#else
bool MeshCollider::Intersect(Vector3 origin, Vector3 direction, float maxDistance,
                             RaycastHit& hit) {
  if (!scaled_) return false;
  // Bullet takes a segment, so the ray becomes one from the origin to its farthest point.
  const Vector3 end = origin + direction * maxDistance;
  const btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btTransform fromT, toT;
  fromT.setIdentity();
  fromT.setOrigin(from);
  toT.setIdentity();
  toT.setOrigin(to);
  // Uses the transform and shape the body holds now, so they need to be up to date before the
  // call.
  btCollisionObject& obj = body().object;
  btCollisionWorld::rayTestSingle(fromT, toT, &obj, obj.getCollisionShape(),
                                  obj.getWorldTransform(), cb);
  if (!cb.hasHit()) return false;
  btVector3 n = cb.m_hitNormalWorld;
  if (n.length2() > 0) n.normalize();
  // The fraction runs along the segment: 0.25 of a maximum of 40 is 10, a true distance when
  // direction has unit length.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = {cb.m_hitPointWorld.x(), cb.m_hitPointWorld.y(), cb.m_hitPointWorld.z()};
  hit.normal = {n.x(), n.y(), n.z()};
  return true;
}
#endif

}  // namespace engine
