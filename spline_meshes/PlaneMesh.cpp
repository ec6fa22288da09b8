/*
 * Builds a flat strip mesh along each branch and joins the strips into one mesh in local space. A
 * spline update leads to DrawMesh_Branches, which calls DrawMesh per branch; that fills the member
 * arrays and CreateMesh turns them into a mesh. The arrays are shared scratch space, so branches
 * must be built one after another. Every sample gives two vertices, side by side, and the index
 * and UV code relies on that pairing.
 */
#include "spline_meshes/PlaneMesh.h"

#include "engine/math/Mathf.h"
#include "spline_meshes/FacesSettings.h"
#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"
#include "splines/SplineCreationClass.h"

namespace Tarnwick {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

void PlaneMesh::Awake() { spline = GetComponent<Bendara>(); }

void PlaneMesh::OnEnable() {
  Subscribe(SplineCreationClass::Update_Spline, &PlaneMesh::Update_Spline);
}

void PlaneMesh::OnDestroy() {
  if (MeshHolder) engine::Object::Destroy(MeshHolder.get());
}

void PlaneMesh::Update_Spline(Node*) { DrawMesh_Branches(); }

BendaraData* PlaneMesh::Data() const {
  Bendara* owner = spline.get();
  return owner ? &owner->BendaraData : nullptr;
}

void PlaneMesh::DrawMesh_Branches() {
  Tarnwick::BendaraData* data = Data();
  if (!data) return;
  const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  // Keep the branch meshes alive until they are combined.
  std::vector<std::unique_ptr<engine::Mesh>> parts;
  std::vector<engine::CombineInstance> combine;
  for (auto [key, branch] : data->DictBranches) {
    (void)key;
    if (branch.Nodes.size() < 2) continue;
    parts.push_back(DrawMesh(branch));
    combine.push_back({parts.back().get(), 0, toLocal});
  }
  auto mesh = std::make_unique<engine::Mesh>(AssetName.empty() ? "PlaneMesh" : AssetName);
  mesh->CombineMeshes(combine, true, true);
  if (TwoSided == Switch::On) FacesSettings::TwoSided(mesh.get());
  if (FlipFaces == Switch::On) FacesSettings::FlipFaces(mesh.get());
  if (Mesh) Mesh->SetOwnedMesh(std::move(mesh));
}

std::unique_ptr<engine::Mesh> PlaneMesh::DrawMesh(const Branch& branch) {
  if (branch.Vertices.size() < 2) return nullptr;
  vertices.clear();
  normals.clear();
  tangents.clear();
  const int n = static_cast<int>(branch.Vertices.size());
  for (int i = 0; i < n; ++i) {
    Vertices(branch, i);
    Normals(branch, i);
    Tangents(branch, i);
  }
  // Both calls size their arrays from vertices, so they must follow the loop.
  Triangles();
  Uvs(branch);
  return CreateMesh();
}

void PlaneMesh::Vertices(const Branch& branch, int i) {
  const Vector3 p = branch.Vertices[i], t = branch.Tangents[i], nrm = branch.Normals[i];
  const float s = branch.VerticesScale[i];
  // Side vector T x N, deliberately not normalised.
  const Vector3 side{t.y * nrm.z - t.z * nrm.y, t.z * nrm.x - t.x * nrm.z,
                     t.x * nrm.y - t.y * nrm.x};
  // With T = (0, 0, 1) and N = (0, 1, 0) side is (-1, 0, 0); Width 0.5 and scale 2 then put the
  // pair at x - 1 and x + 1. Width is thus half the strip's width at scale 1.
  vertices.push_back(p + side * Width * s);
  vertices.push_back(p - side * Width * s);
}

void PlaneMesh::Normals(const Branch& branch, int i) {
  normals.push_back(branch.Normals[i]);
  normals.push_back(branch.Normals[i]);
}

void PlaneMesh::Tangents(const Branch& branch, int i) {
  const Vector3 t = branch.Tangents[i];
  tangents.push_back({t.x, t.y, t.z, 0});
  tangents.push_back({t.x, t.y, t.z, 0});
}

void PlaneMesh::Triangles() {
  const int count = static_cast<int>(vertices.size());
  // n samples give 2n vertices and 6(n - 1) indices: 3 samples give 6 and 12. The first quad is
  // (0, 2, 1) and (1, 2, 3).
  triangles.assign(static_cast<size_t>(std::max(0, 3 * count - 6)), 0);
  j = 0;
  for (int k = 0; k + 3 < count; k += 2) {
    triangles[j + 0] = k;
    triangles[j + 1] = k + 2;
    triangles[j + 2] = k + 1;
    triangles[j + 3] = k + 1;
    triangles[j + 4] = k + 2;
    triangles[j + 5] = k + 3;
    j += 6;
    if (j >= static_cast<int>(triangles.size())) j = 0;
  }
}

void PlaneMesh::Uvs(const Branch& branch) {
  const float length = branch.Length;
  uvs.assign(vertices.size(), Vector2{});
  for (size_t k = 0; 2 * k + 1 < uvs.size(); ++k) {
    float c = length == 0.0f ? 0.0f : engine::Mathf::Clamp01(branch.VerticesDistance[k] / length);
    // u counts strip widths of 2 * Width along the branch: length 10, Width 0.5 and distance 5
    // give c = 0.5 and u = 5.
    float u = (length / (Width + Width)) * c;
    uvs[2 * k] = BendaraAPI::Vector2_Rotate_Around_Pivot({u, 0}, UVRotation);
    uvs[2 * k + 1] = BendaraAPI::Vector2_Rotate_Around_Pivot({u, 1}, UVRotation);
  }
}

std::unique_ptr<engine::Mesh> PlaneMesh::CreateMesh() {
  if (MeshRenderer) MeshRenderer->SetSharedMaterial(Material.get());
  auto mesh = std::make_unique<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->SetNormals(normals);
  mesh->SetTangents(tangents);
  mesh->SetUVs(uvs);
  mesh->RecalculateBounds();
  return mesh;
}

// Projects along y: x gives u and z gives v, both running from 1 at the minimum to 0 at the
// maximum. For x from 2 to 6, x = 3 gives 0.75; a flat axis gives 0. The UV count stays as it was,
// so a mesh without UVs gets none.
void PlaneMesh::PlanarUvs(engine::Mesh& mesh) {
  const engine::Bounds& b = mesh.bounds();
  const Vector3 mn = b.min(), mx = b.max();
  std::vector<Vector2> uv(mesh.uv().size());
  const auto& pos = mesh.vertices();
  for (size_t i = 0; i < uv.size() && i < pos.size(); ++i) {
    float u = mn.x == mx.x ? 0.0f : engine::Mathf::Clamp01((pos[i].x - mx.x) / (mn.x - mx.x));
    float v = mn.z == mx.z ? 0.0f : engine::Mathf::Clamp01((pos[i].z - mx.z) / (mn.z - mx.z));
    uv[i] = {u, v};
  }
  mesh.SetUVs(std::move(uv));
}

}  // namespace Tarnwick
