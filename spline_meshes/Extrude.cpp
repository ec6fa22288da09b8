/*
 * Turns each branch's samples into a wall, a cap, both or a hollow shell, and merges the results
 * into one mesh in this object's space. DrawMesh_Branches runs the build: it checks the size, has
 * DrawMeshOnBranch pick a builder for each branch with at least two nodes, and keeps a copy of
 * each result. The builders work on vertices in the spline's coordinates and share the working
 * meshes as scratch space, so each build overwrites the last one. The cap must put its vertices
 * into DownCapMesh before ear clipping starts, because the ear test reads them from there.
 */
#include "spline_meshes/Extrude.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "spline_meshes/FacesSettings.h"
#include "splines/BendaraAPI.h"

namespace Tarnwick {

using engine::Vector2;
using engine::Vector3;

namespace {

// Copies the meshes, in order, into one mesh with a single sub-mesh (no matrices).
std::unique_ptr<engine::Mesh> Merge(std::initializer_list<engine::Mesh*> meshes) {
  std::vector<engine::CombineInstance> combine;
  for (engine::Mesh* m : meshes) combine.push_back({m, 0, engine::Matrix4x4::identity()});
  auto merged = std::make_unique<engine::Mesh>();
  merged->CombineMeshes(combine, true, false);
  return merged;
}

// Ring `ring` of a wall of rings of n vertices each.
template <class T> std::vector<T> RingOf(const std::vector<T>& wall, size_t ring, size_t n) {
  // With n = 4, ring 2 is vertices 8 to 11.
  auto first = wall.begin() + static_cast<std::ptrdiff_t>(ring * n);
  return std::vector<T>(first, first + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

BendaraData* Extrude::BendaraData() const {
  Bendara* spline = spline_.get();
  return spline ? &spline->BendaraData : nullptr;
}

// The builders dereference these meshes without a check, so this has to run before any of them.
void Extrude::Awake() {
  spline_ = GetComponent<Bendara>();
  engine::Log::Info("spline mesh", "Extrude");
  for (auto* mesh :
       {&ExteriorBodyMesh, &InteriorBodyMesh, &UpCapMesh, &DownCapMesh, &BranchOutputMesh})
    if (!*mesh) *mesh = std::make_unique<engine::Mesh>();
}

void Extrude::OnDestroy() {
  if (MeshHolder) engine::Object::Destroy(MeshHolder.get());
}

RefAxis Extrude::ReferenceAxis() const {
  const Tarnwick::BendaraData* data = BendaraData();
  return data ? data->SplineSettings.ReferenceAxis : RefAxis::Y;
}

// The direction is in world space, which is why the merged mesh is brought back through
// worldToLocalMatrix. Without a spline it comes from this object's own transform.
Vector3 Extrude::ExtrusionAxis() const {
  const engine::Transform* t = spline_ ? spline_->transform() : transform();
  switch (ReferenceAxis()) {
    case RefAxis::Z:
      return t->forward();
    case RefAxis::X:
      return t->right();
    default:
      return t->up();
  }
}

void Extrude::DrawMesh_Branches() {
  Tarnwick::BendaraData* data = BendaraData();
  if (!data) return;
  std::vector<std::unique_ptr<engine::Mesh>>
      parts;  // one copy per branch: the next build reuses ours
  std::vector<engine::CombineInstance> combine;
  // At most: two walls of Rings + 2 rings and their rims (a shell), or a wall and two caps.
  double vertices = 0;
  // A branch of 100 samples with Rings 0 counts as 100 * (2 * 2 + 4) = 800 vertices. The sum is
  // kept in double so that a huge Rings value cannot overflow an integer before it is compared
  // with the limit.
  for (auto [key, branch] : data->DictBranches)
    if (branch.Nodes.size() >= 2)
      vertices += static_cast<double>(branch.Vertices.size()) * ((Rings + 2.0) * 2 + 4);
  if (Rings >= 0 && vertices <= kMostVertices) {
    warnedRings_ = false;
    const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (auto [key, branch] : data->DictBranches) {
      (void)key;
      if (branch.Nodes.size() < 2) continue;
      parts.push_back(std::make_unique<engine::Mesh>(*DrawMeshOnBranch(branch)));
      // The combine entry holds a bare pointer. It stays valid when `parts` grows, because only
      // the unique_ptr moves and not the mesh, but `parts` must outlive CombineMeshes.
      combine.push_back({parts.back().get(), 0, toLocal});
    }
  } else if (!warnedRings_) {
    // Set until a build passes the check again, so repeated requests with the same bad value log
    // once. The code then carries on with an empty list, which replaces the mesh shown before with
    // an empty one.
    warnedRings_ = true;
    engine::Log::Warning("spline mesh", "Extrude on \"" + gameObject()->name + "\": Rings is " +
                                            std::to_string(Rings) +
                                            (Rings < 0 ? "; it must be at least 0"
                                                       : "; the shape would have more than 20 "
                                                         "million vertices") +
                                            ", nothing is built");
  }
  auto mesh = std::make_unique<engine::Mesh>(AssetName.empty() ? "Extrude" : AssetName);
  mesh->CombineMeshes(combine, true, true);
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  // This comes after the tangents are computed because it duplicates them for the back faces. With
  // both switches on, the flip reverses front and back copies alike, so the mesh still shows from
  // both sides.
  if (TwoSided == Switch::On) FacesSettings::TwoSided(mesh.get());
  if (FlipFaces == Switch::On) FacesSettings::FlipFaces(mesh.get());
  if (Mesh) Mesh->SetOwnedMesh(std::move(mesh));
}

engine::Mesh* Extrude::DrawMeshOnBranch(const Branch& branch) {
  if (MeshRenderer) MeshRenderer->SetSharedMaterial(Material.get());
  // BodyOnly and CapOnly return working meshes, so their results are copied here; CapAndBody and
  // Shell store a new mesh in BranchOutputMesh themselves.
  switch (ExtrudeParts) {
    case Tarnwick::ExtrudeParts::BodyOnly:
      BranchOutputMesh = std::make_unique<engine::Mesh>(*BodyOnly(branch));
      break;
    case Tarnwick::ExtrudeParts::CapOnly:
      BranchOutputMesh = std::make_unique<engine::Mesh>(*CapOnly(branch));
      break;
    case Tarnwick::ExtrudeParts::CapAndBody:
      CapAndBody(branch);
      break;
    case Tarnwick::ExtrudeParts::Shell:
      Shell(branch);
      break;
  }
  BranchOutputMesh->RecalculateBounds();
  return BranchOutputMesh.get();
}

// Builds a grid of Rings + 2 copies of the outline, vertex k of ring i at index i * n + k.
// CapAndBody and Shell rely on this layout to pick out the first and last rings.
engine::Mesh* Extrude::BodyOnly(const Branch& branch) {
  engine::Mesh& wall = *InteriorBodyMesh;
  wall.Clear();
  if (Rings < 0) return &wall;
  const size_t n = branch.Vertices.size();
  const size_t rings = static_cast<size_t>(Rings) + 2;
  const Vector3 axis = ExtrusionAxis();
  std::vector<Vector3> side(n);
  // The sideways direction at each sample, perpendicular to both tangent and normal; the profile
  // curve pushes the wall along it.
  for (size_t k = 0; k < n; ++k)
    side[k] = Vector3::Cross(branch.Tangents[k], branch.Normals[k]).normalized();

  std::vector<Vector3> positions(n * rings);
  std::vector<Vector2> uvs(n * rings);
  for (size_t i = 0; i < rings; ++i) {
    // Runs from 0 at the bottom to 1 at the top: Rings = 1 gives 0, 0.5 and 1. The early return
    // for negative Rings keeps the divisor at 1 or more.
    const float f = static_cast<float>(i) / static_cast<float>(Rings + 1);
    const float h = Height * f;
    const float w = AnimationCurve.Evaluate(engine::Mathf::Clamp01(f));
    for (size_t k = 0; k < n; ++k) {
      positions[i * n + k] = branch.Vertices[k] + axis * h + side[k] * (w * CurvePower);
      uvs[i * n + k] =
          BendaraAPI::Vector2_Rotate_Around_Pivot({h, branch.VerticesDistance[k]}, UVRotation);
    }
  }
  std::vector<int> triangles;
  // Each gap between rings has n - 1 quads of 6 indices, so n = 4 with two rings needs 18. The
  // test for n > 0 keeps the unsigned subtraction from wrapping.
  triangles.reserve(n > 0 ? (6 * n - 6) * (rings - 1) : 0);
  const int count = static_cast<int>(n * rings), ni = static_cast<int>(n);
  for (int k = 1; k < count - ni; ++k) {
    // k is the far corner of a quad reaching back to k - 1, so the first vertex of a ring is
    // skipped; otherwise it would be joined to the end of the ring before. With n = 4 and two
    // rings, k = 1 gives (1, 4, 0) and (1, 5, 4). No quad joins the last sample to the first, so
    // the wall closes only where those two coincide.
    if (k % ni == 0) continue;
    triangles.insert(triangles.end(), {k, k + ni - 1, k - 1, k, k + ni, k + ni - 1});
  }
  wall.SetVertices(std::move(positions));
  wall.SetUVs(std::move(uvs));
  wall.SetTriangles(std::move(triangles));
  wall.RecalculateNormals();
  return &wall;
}

engine::Mesh* Extrude::CapOnly(const Branch& branch) {
  engine::Mesh& cap = *DownCapMesh;
  cap.Clear();
  const size_t n = branch.Vertices.size();
  std::vector<Vector2> uvs(n);
  for (size_t k = 0; k < n; ++k)
    uvs[k] = BendaraAPI::Vector2_Rotate_Around_Pivot({branch.Vertices[k].x, branch.Vertices[k].z},
                                                     UVRotation);
  cap.SetVertices(branch.Vertices);
  cap.SetUVs(std::move(uvs));
  // An outline of n points splits into n - 2 triangles: 5 points need 9 indices. Slots the clipper
  // leaves at 0 form triangles with no area.
  std::vector<int> triangles(n >= 2 ? 3 * n - 6 : 0, 0);
  std::vector<int> indices(n);
  for (size_t k = 0; k < n; ++k) indices[k] = static_cast<int>(k);
  Triangulate_EarClipping(indices, triangles, 0);
  cap.SetTriangles(std::move(triangles));
  // The clipper writes (next, ear, prev); flipped they face the other way: (next, prev, ear).
  FacesSettings::FlipFaces(&cap);
  return &cap;
}

engine::Mesh* Extrude::CapAndBody(const Branch& branch) {
  InteriorBodyMesh->Clear();
  UpCapMesh->Clear();
  DownCapMesh->Clear();
  CapOnly(branch);
  BodyOnly(branch);
  const size_t n = branch.Vertices.size();
  const std::vector<Vector3>& wall = InteriorBodyMesh->vertices();
  UpCapMesh->SetVertices(
      std::vector<Vector3>(wall.end() - static_cast<std::ptrdiff_t>(n), wall.end()));
  UpCapMesh->SetUVs(DownCapMesh->uv());
  // Taken before DownCapMesh is flipped below, so the top keeps the cap's original facing. Both
  // caps can share indices because the wall's last ring has the outline's vertex order.
  UpCapMesh->SetTriangles(DownCapMesh->triangles());
  // Down again, so the bottom faces away from the top.
  FacesSettings::FlipFaces(DownCapMesh.get());
  BranchOutputMesh = Merge({InteriorBodyMesh.get(), UpCapMesh.get(), DownCapMesh.get()});
  return BranchOutputMesh.get();
}

engine::Mesh* Extrude::Shell(const Branch& branch) {
  InteriorBodyMesh->Clear();
  UpCapMesh->Clear();
  DownCapMesh->Clear();
  engine::Mesh& inner = *BodyOnly(branch);
  const size_t n = branch.Vertices.size();
  const size_t rings = inner.vertexCount() == 0
                           ? 0
                           : static_cast<size_t>(inner.vertexCount()) / std::max<size_t>(n, 1);

  engine::Mesh& outer = *ExteriorBodyMesh;
  outer.Clear();
  std::vector<Vector3> moved = inner.vertices();
  // Must happen before `inner` is flipped: the flip negates the normals, and the outer wall would
  // then move to the opposite side.
  for (size_t v = 0; v < moved.size(); ++v) moved[v] += inner.normals()[v] * Radius;
  outer.SetVertices(std::move(moved));
  outer.SetUVs(inner.uv());
  outer.SetTriangles(inner.triangles());
  FacesSettings::FlipFaces(&inner);
  if (rings == 0) {
    BranchOutputMesh = Merge({&inner, &outer});
    return BranchOutputMesh.get();
  }

  // Rims: a strip of quads between an inner and an outer ring, UVs projected from above.
  std::vector<int> rim;
  const int ni = static_cast<int>(n);
  // Indices 0 to n - 1 are the first ring in the list and n to 2n - 1 the second. With n = 4, i =
  // 0 gives (0, 4, 5) and (5, 1, 0).
  for (int i = 0; i + 1 < ni; ++i)
    rim.insert(rim.end(), {i, ni + i, ni + i + 1, ni + i + 1, i + 1, i});
  auto ring = [&](const engine::Mesh& m, size_t r) { return RingOf(m.vertices(), r, n); };
  std::vector<Vector3> top = ring(inner, rings - 1), topOuter = ring(outer, rings - 1);
  top.insert(top.end(), topOuter.begin(), topOuter.end());
  std::vector<Vector2> rimUvs(top.size());
  for (size_t v = 0; v < top.size(); ++v) rimUvs[v] = {top[v].x, top[v].z};
  UpCapMesh->SetVertices(std::move(top));
  UpCapMesh->SetUVs(rimUvs);
  UpCapMesh->SetTriangles(rim);
  // The outer ring goes first here, the reverse of the top, so the same index list winds the other
  // way and the bottom rim faces away from the top one.
  std::vector<Vector3> bottom = ring(outer, 0), bottomInner = ring(inner, 0);
  bottom.insert(bottom.end(), bottomInner.begin(), bottomInner.end());
  DownCapMesh->SetVertices(std::move(bottom));
  DownCapMesh->SetUVs(std::move(rimUvs));
  DownCapMesh->SetTriangles(std::move(rim));
  BranchOutputMesh = Merge({&inner, &outer, UpCapMesh.get(), DownCapMesh.get()});
  return BranchOutputMesh.get();
}

// Each round finds the first ear, writes its triangle and removes its tip from `indices`, so the
// caller's list is used up. A convex outline 0, 1, 2, 3 with the right turn gives (1, 0, 3), then
// (2, 1, 3), and stops with two points left because `triangles` is full.
void Extrude::Triangulate_EarClipping(std::vector<int>& indices, std::vector<int>& triangles,
                                      int c) {
  const int size = static_cast<int>(triangles.size());
  // Bounded by the list as well, so an outline of fewer than three points writes nothing.
  while (c + 3 <= size && !indices.empty()) {
    const int count = static_cast<int>(indices.size());
    int r = 0;
    while (r < count && !FindConcaveVertex(indices, r)) ++r;
    // A full scan without an ear would repeat forever, so the clipping ends here; a convex outline
    // wound the wrong way stops in the first round.
    if (r == count) return;
    const int prev = r == 0 ? count - 1 : r - 1;
    const int next = r == count - 1 ? 0 : r + 1;
    triangles[static_cast<size_t>(c)] = indices[static_cast<size_t>(next)];
    triangles[static_cast<size_t>(c) + 1] = indices[static_cast<size_t>(r)];
    triangles[static_cast<size_t>(c) + 2] = indices[static_cast<size_t>(prev)];
    indices.erase(indices.begin() + r);
    c += 3;
  }
}

bool Extrude::FindConcaveVertex(const std::vector<int>& indices, int r) const {
  const std::vector<Vector3>& v = DownCapMesh->vertices();
  const int count = static_cast<int>(indices.size());
  const int ia = indices[static_cast<size_t>(r)];
  const int ic = indices[static_cast<size_t>(r == 0 ? count - 1 : r - 1)];
  const int id = indices[static_cast<size_t>(r == count - 1 ? 0 : r + 1)];
  const Vector3 a = v[static_cast<size_t>(ia)], c = v[static_cast<size_t>(ic)],
                d = v[static_cast<size_t>(id)];

  // The turn first: it is cheap and both conditions must hold, so the answer is the same.
  const Vector3 u1 = (a - d).normalized(), u2 = (a - c).normalized();
  float turn = 0;
  // The component of u1 x u2 along the reference axis. For Y, going from (1, 0, 0) through (0, 0,
  // 0) to (0, 0, 1) gives +1, a valid turn. Zero also passes, so points on a straight run are
  // clipped as flat triangles instead of blocking the scan.
  switch (ReferenceAxis()) {
    case RefAxis::X:
      turn = u1.y * u2.z - u1.z * u2.y;
      break;
    case RefAxis::Y:
      turn = u1.z * u2.x - u1.x * u2.z;
      break;
    case RefAxis::Z:
      turn = u1.x * u2.y - u1.y * u2.x;
      break;
    default:
      turn = 0;
      break;
  }
  if (turn < 0) return false;

  for (int e : indices) {
    // Corners are skipped by index. Another vertex at the same position as a corner, such as a
    // repeated closing sample, does not block the ear either, since the inside test is strict.
    if (e == ia || e == ic || e == id) continue;
    if (PointInTriangle(v[static_cast<size_t>(e)], a, c, d)) return false;
  }
  return true;
}

bool Extrude::SameSide(Vector3 p1, Vector3 p2, Vector3 a, Vector3 b) {
  const Vector3 edge = b - a;
  // The two cross products point the same way when both points lie on one side of the edge. A
  // point on the line gives a zero vector, hence false.
  return Vector3::Dot(Vector3::Cross(edge, p1 - a), Vector3::Cross(edge, p2 - a)) > 0;
}

bool Extrude::PointInTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  return SameSide(p, a, b, c) && SameSide(p, b, a, c) && SameSide(p, c, a, b);
}

}  // namespace Tarnwick
