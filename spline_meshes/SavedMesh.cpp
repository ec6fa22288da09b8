/*
 * Makes the held mesh on demand, or rebuilds it from saved arrays that are checked in full before
 * the current mesh is replaced.
 */
#include "spline_meshes/SavedMesh.h"

namespace Tarnwick {

engine::Mesh& SavedMesh::GetOrCreate(const std::string& name) {
  // An existing mesh is returned as it is, and `name` is then ignored.
  if (!mesh_) mesh_ = std::make_shared<engine::Mesh>(name);
  return *mesh_;
}

std::string SavedMesh::Load(std::string name, std::vector<engine::Vector3> vertices,
                            std::vector<engine::Vector3> normals,
                            std::vector<engine::Vector4> tangents, std::vector<engine::Vector2> uv,
                            std::vector<std::vector<int>> subMeshes) {
  const size_t count = vertices.size();
  auto channel = [count](size_t n, const char* what) {
    // An empty channel counts as absent and passes. With 4 vertices, 0 or 4 normals are accepted
    // and 3 are refused.
    return n == 0 || n == count ? std::string()
                                : std::string(what) + " has " + std::to_string(n) +
                                      " entries for " + std::to_string(count) + " vertices";
  };
  for (const std::string& e : {channel(normals.size(), "normals"),
                               channel(tangents.size(), "tangents"), channel(uv.size(), "uv")})
    if (!e.empty()) return "mesh \"" + name + "\": " + e;
  for (size_t s = 0; s < subMeshes.size(); ++s) {
    if (subMeshes[s].size() % 3 != 0)
      return "mesh \"" + name + "\": sub-mesh " + std::to_string(s) + " is not a list of triangles";
    // Indices start at 0, so 4 vertices allow 0 to 3.
    for (int i : subMeshes[s])
      if (i < 0 || static_cast<size_t>(i) >= count)
        return "mesh \"" + name + "\": sub-mesh " + std::to_string(s) + " uses vertex " +
               std::to_string(i) + " of " + std::to_string(count);
  }
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetTangents(std::move(tangents));
  mesh->SetUVs(std::move(uv));
  // The count is set first so that each SetTriangles call below has a slot to fill.
  mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
  for (size_t s = 0; s < subMeshes.size(); ++s)
    mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s), false);
  mesh->RecalculateBounds();
  // Swapped in last, so a refused load keeps the previous mesh. Copies of this SavedMesh made
  // earlier stay on the old mesh, because only this pointer changes.
  mesh_ = std::move(mesh);
  return {};
}

}  // namespace Tarnwick
