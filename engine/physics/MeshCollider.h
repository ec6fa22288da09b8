#pragma once
// A triangle mesh in the object's local frame (hit from both sides), scaled with the object.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleMesh;
class btBvhTriangleMeshShape;
class btScaledBvhTriangleMeshShape;

namespace engine {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  // Local-space vertices and a list of triangle corner indices (three per triangle). Triangles
  // with an index outside the vertex list are skipped.
  void SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
  int triangleCount() const { return triangleCount_; }

  // Scene files store the mesh as "vertices" and "triangles"; the shape is rebuilt after loading.
  template <class Archive> void Reflect(Archive& a) {
    a("vertices", vertices_);
    a("triangles", triangles_);
  }
  void OnAfterDeserialize() {
    SetMesh(std::vector<Vector3>(vertices_), std::vector<int>(triangles_));
  }

#if GLYPHROLL_PHYSICS_BULLET
  btCollisionShape* SyncShape(Vector3 lossyScale) override;
#else
  bool HasShape() const override { return triangleCount_ > 0; }
#endif
  bool Intersect(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) override;

 private:
#if GLYPHROLL_PHYSICS_BULLET
  std::unique_ptr<btTriangleMesh> mesh_;
  std::unique_ptr<btBvhTriangleMeshShape> shape_;
  std::unique_ptr<btScaledBvhTriangleMeshShape> scaled_;
  Vector3 builtScale_;
#else
  std::vector<Vector3> corners_;  // three local-space corners per valid triangle
#endif
  int triangleCount_ = 0;
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine
