/*
 * Reverses or doubles a mesh's faces in place by editing copies of its arrays and handing them
 * back; a null mesh is returned untouched.
 */
#include "spline_meshes/FacesSettings.h"

namespace Tarnwick {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

Mesh* FacesSettings::FlipFaces(Mesh* mesh) {
  if (!mesh) return mesh;
  std::vector<int> tris = mesh->triangles();
  // Swapping two corners reverses the winding, which decides the side a triangle is seen from.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
  std::vector<Vector3> normals = mesh->normals();
  for (Vector3& n : normals) n = -n;
  mesh->SetNormals(std::move(normals));
  mesh->SetTriangles(std::move(tris));
  return mesh;
}

Mesh* FacesSettings::TwoSided(Mesh* mesh) {
  if (!mesh) return mesh;
  const int v = mesh->vertexCount();
  auto doubled = [](auto list, auto&& back) {
    // The length is taken before the list grows, so only the original entries are copied. An empty
    // list stays empty.
    size_t n = list.size();
    list.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) list.push_back(back(list[i]));
    return list;
  };
  auto same = [](auto x) { return x; };
  std::vector<Vector3> positions = doubled(mesh->vertices(), same);
  std::vector<Vector4> tangents = doubled(mesh->tangents(), same);
  std::vector<Vector3> normals = doubled(mesh->normals(), [](Vector3 n) { return -n; });
  std::vector<Vector2> uvs = doubled(mesh->uv(), same);
  std::vector<int> tris = mesh->triangles();
  size_t count = tris.size();
  tris.reserve(count * 2);
  for (size_t i = 0; i + 2 < count; i += 3) {
    // With 4 vertices, triangle (0, 1, 2) gains the back triangle (4, 6, 5).
    tris.push_back(tris[i] + v);
    tris.push_back(tris[i + 2] + v);
    tris.push_back(tris[i + 1] + v);
  }
  mesh->SetVertices(std::move(positions));
  mesh->SetTangents(std::move(tangents));
  mesh->SetNormals(std::move(normals));
  mesh->SetUVs(std::move(uvs));
  // Triangles go in last, after the doubled vertices that their indices refer to.
  mesh->SetTriangles(std::move(tris));
  return mesh;
}

}  // namespace Tarnwick
