#pragma once
// A mesh owned by a record and saved inside it (positions, normals, tangents, UVs, sub-meshes),
// for meshes built at run time that a scene keeps, such as a setup's output mesh. Copies share
// the mesh, as references to one mesh asset would.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace Tarnwick {

class SavedMesh {
 public:
  engine::Mesh* get() const { return mesh_.get(); }
  engine::Mesh* operator->() const { return mesh_.get(); }
  engine::Mesh& operator*() const { return *mesh_; }
  explicit operator bool() const { return mesh_ != nullptr; }
  // The mesh, made (empty, named `name`) when there is none.
  engine::Mesh& GetOrCreate(const std::string& name);
  void Replace(std::unique_ptr<engine::Mesh> mesh) { mesh_ = std::move(mesh); }
  void reset() { mesh_.reset(); }

  template <class Archive> void Reflect(Archive& a) {
    std::string name;
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Vector2> uv;
    std::vector<std::vector<int>> subMeshes;
    if constexpr (!Archive::kLoading) {
      if (mesh_) {
        name = mesh_->name;
        vertices = mesh_->vertices();
        normals = mesh_->normals();
        tangents = mesh_->tangents();
        uv = mesh_->uv();
        for (int s = 0; s < mesh_->subMeshCount(); ++s) subMeshes.push_back(mesh_->GetTriangles(s));
      }
    }
    a("name", name);
    a("vertices", vertices);
    a("normals", normals);
    a("tangents", tangents);
    a("uv", uv);
    a("subMeshes", subMeshes);
    if constexpr (Archive::kLoading) {
      std::string error = Load(std::move(name), std::move(vertices), std::move(normals),
                               std::move(tangents), std::move(uv), std::move(subMeshes));
      if (!error.empty()) a.context().Fail(error);
    }
  }

 private:
  // Refuses data whose channels or indices do not fit the vertices: returns why.
  std::string Load(std::string name, std::vector<engine::Vector3> vertices,
                   std::vector<engine::Vector3> normals, std::vector<engine::Vector4> tangents,
                   std::vector<engine::Vector2> uv, std::vector<std::vector<int>> subMeshes);
  std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace Tarnwick
