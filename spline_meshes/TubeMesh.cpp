/*
 * Each resampling event leads to DrawMesh_Branches, which checks the vertex count, has DrawMesh
 * build one mesh per branch of two or more nodes, merges them and hands the result to the mesh
 * filter. DrawMesh sizes the arrays in _Data and caches the object's pose, the ring's cosines and
 * sines and the UV turn before it runs the per-vertex steps. Those steps depend on these caches,
 * so they belong inside a DrawMesh call. _Data holds one branch at a time and is overwritten by
 * the next.
 */
#include "spline_meshes/TubeMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "spline_meshes/FacesSettings.h"
#include "splines/BendaraAPI.h"
#include "splines/SplineCreationClass.h"

namespace Tarnwick {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// Matrix4x4::MultiplyPoint3x4, inlined: it runs twice for every vertex of a rebuild.
inline Vector3 Affine(const engine::Matrix4x4& t, Vector3 p) {
  // The first index of m is the column, so m[3] carries the translation. There is no perspective
  // divide, which limits this to affine matrices.
  return {t.m[0][0] * p.x + t.m[1][0] * p.y + t.m[2][0] * p.z + t.m[3][0],
          t.m[0][1] * p.x + t.m[1][1] * p.y + t.m[2][1] * p.z + t.m[3][1],
          t.m[0][2] * p.x + t.m[1][2] * p.y + t.m[2][2] * p.z + t.m[3][2]};
}

}  // namespace

BendaraData* TubeMesh::BendaraData() const {
  Bendara* spline = spline_.get();
  // Null before Awake has run and on an object without a Bendara; DrawMesh_Branches then leaves
  // the shown mesh alone.
  return spline ? &spline->BendaraData : nullptr;
}

void TubeMesh::Awake() {
  spline_ = GetComponent<Bendara>();
  if (engine::GameObject* holder = MeshHolder.get()) {
    MeshRenderer = holder->GetComponent<engine::MeshRenderer>();
    Mesh = holder->GetComponent<engine::MeshFilter>();
  }
}

void TubeMesh::OnEnable() {
  Subscribe(SplineCreationClass::Update_Spline, &TubeMesh::Update_Spline);
}

void TubeMesh::OnDestroy() {
  // The holder is an object of its own, so removing just this component would otherwise leave the
  // tube on show.
  if (MeshHolder) engine::Object::Destroy(MeshHolder.get());
}

// The node is ignored: whichever one the event names, all branches of this object's spline are
// redrawn.
void TubeMesh::Update_Spline(Node*) { DrawMesh_Branches(); }

void TubeMesh::DrawMesh_Branches() {
  Tarnwick::BendaraData* data = BendaraData();
  if (!data) return;
  std::vector<std::unique_ptr<engine::Mesh>> parts;  // alive until combined
  std::vector<engine::CombineInstance> combine;
  // A double, because the product could overflow an int. Each ring has one vertex more than
  // Segments: 1000 samples with 4 segments count as 5000 vertices.
  double vertices = 0;
  for (auto [key, branch] : data->DictBranches)
    if (branch.Nodes.size() >= 2)
      vertices += static_cast<double>(branch.Vertices.size()) * (Segments + 1.0);
  // Segments needs its own test, since 0 or a negative value gives a small or negative count that
  // would pass the limit.
  if (Segments >= 1 && vertices <= kMostVertices) {
    // A good build rearms the warning, so a later bad value is logged again.
    warnedSegments_ = false;
    for (auto [key, branch] : data->DictBranches) {
      (void)key;
      if (branch.Nodes.size() < 2) continue;
      parts.push_back(DrawMesh(branch));
      // Identity: the tube is built in this object's space already.
      combine.push_back({parts.back().get(), 0, engine::Matrix4x4::identity()});
    }
  } else if (!warnedSegments_) {
    warnedSegments_ = true;
    engine::Log::Warning("spline mesh", "TubeMesh on \"" + gameObject()->name + "\": Segments is " +
                                            std::to_string(Segments) +
                                            (Segments < 1 ? "; a tube needs at least 1"
                                                          : "; the tube would have more than 20 "
                                                            "million vertices") +
                                            ", nothing is built");
  }
  std::unique_ptr<engine::Mesh> mesh;
  if (parts.size() == 1 && parts[0]) {
    // One tube merged with nothing is that tube: spare the copy.
    mesh = std::move(parts[0]);
  } else {
    // Also taken when there are no parts: the empty mesh then replaces a tube shown earlier.
    mesh = std::make_unique<engine::Mesh>();
    mesh->CombineMeshes(combine, true, false);
  }
  mesh->name = AssetName.empty() ? "TubeMesh" : AssetName;
  if (TwoSided == Switch::On) FacesSettings::TwoSided(mesh.get());
  if (FlipFaces == Switch::On) FacesSettings::FlipFaces(mesh.get());
  // Ownership passes to the filter here, so any change to the mesh has to come before this line.
  if (Mesh) Mesh->SetOwnedMesh(std::move(mesh));
  if (MeshRenderer) MeshRenderer->SetSharedMaterial(Material.get());
}

std::unique_ptr<engine::Mesh> TubeMesh::DrawMesh(const Branch& branch) {
  if (Segments < 1) return nullptr;
  const int n = static_cast<int>(branch.Vertices.size());
  const int s = Segments;
  // The first and last vertex of a ring share a position but not a u coordinate, which lets the
  // texture run from 0 to 1 without a jump back. With 4 segments the angles are 0, 90, 180, 270
  // and 360.
  const size_t ring = static_cast<size_t>(s) + 1;
  const size_t count = static_cast<size_t>(n) * ring;
  _Data.Vertices.assign(count, Vector3{});
  _Data.Normals.assign(count, Vector3{});
  _Data.Tangents.assign(count, Vector4{});
  _Data.Uvs.assign(count, Vector2{});
  // Six indices for each quad, s quads between neighbouring rings: 3 samples and 4 segments give
  // 12 * 4 = 48. Without the test, n = 0 would turn -6 into a huge unsigned size.
  _Data.Triangles.assign(n > 0 ? static_cast<size_t>(6 * n - 6) * static_cast<size_t>(s) : 0, 0);

  const engine::Transform* t = transform();
  toWorld_ = t->localToWorldMatrix();
  toLocal_ = toWorld_.inverse();
  toLocalRotation_ = Quaternion::Inverse(t->rotation());
  // The ring angle depends on the ring position only; single precision on purpose, so rings
  // close on exactly the values the angle formula gives.
  cos_.resize(ring);
  sin_.resize(ring);
  frame_ = {0, 0, 0, 0};  // no sample's frame yet
  // A branch with a single sample leaves 0 here; without the reset the next build would take that
  // old tangent for its own sample 0.
  tangentSample_ = -1;
  // At 90 degrees this is (0, 1), and Uvs then turns (u, v) into (-v, u).
  uvTurn_ = BendaraAPI::Vector2_Rotate_Around_Pivot({1, 0}, UVRotation);  // exactly (cos, sin)
  for (int j = 0; j <= s; ++j) {
    float radians = (static_cast<float>(j) * 360.0f) / static_cast<float>(s) * 0.017453292f;
    cos_[static_cast<size_t>(j)] = std::cos(radians);
    sin_[static_cast<size_t>(j)] = std::sin(radians);
  }

  for (int k = 0; k < n; ++k) {
    // Forward follows the tangent, so the right and up axes span the plane of the cross-section.
    const Quaternion rot = Quaternion::LookRotation(branch.Tangents[static_cast<size_t>(k)],
                                                    branch.Normals[static_cast<size_t>(k)]);
    for (int j = 0; j <= s; ++j) {
      // Rings lie one after another: with s = 4, vertex 3 of sample 2 is at 2 * 5 + 3 = 13.
      const int o = k * (s + 1) + j;
      Vertices(branch, o, k, rot, j);
      Tangents(branch, o, k);
      Normals(branch, o, k);
      Uvs(branch, o, k, j);
    }
  }
  const int vertexCount = static_cast<int>(count);
  int position = 0;
  // The last ring is left out because each quad reaches into the next one, and a ring's first
  // vertex is skipped because it has no predecessor. For 3 samples and 4 segments, i runs from 0
  // to 9 without 0 and 5: 8 quads, which fill the 48 indices exactly.
  for (int i = 0; i < vertexCount - (s + 1); ++i)
    if (i % (s + 1) != 0) position = Triangles(i, position);
  std::unique_ptr<engine::Mesh> mesh = CreateMesh();
  // The box around the tube, here where the positions are at hand (inlined comparisons: a
  // rebuild must stay cheap enough for every frame of a drag).
  if (!_Data.Vertices.empty()) {
    Vector3 lo = _Data.Vertices[0], hi = lo;
    for (const Vector3& v : _Data.Vertices) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    engine::Bounds box;
    box.SetMinMax(lo, hi);
    mesh->SetBounds(box);
  }
  return mesh;
}

void TubeMesh::Vertices(const Branch& branch, int outputIndex, int _bIndex, Quaternion rot, int i) {
  const size_t k = static_cast<size_t>(_bIndex);
  const float r = branch.VerticesScale[k] * Radius;
  // rot applied to (r cos, r sin, 0) is r (cos R + sin U): the frame's axes once per sample.
  if (rot.x != frame_.x || rot.y != frame_.y || rot.z != frame_.z || rot.w != frame_.w) {
    // DrawMesh passes the same rotation for a whole ring, so the two axis products are computed at
    // its first vertex and reused.
    frame_ = rot;
    frameRight_ = rot * Vector3::right();
    frameUp_ = rot * Vector3::up();
  }
  const float c = r * cos_[static_cast<size_t>(i)], s = r * sin_[static_cast<size_t>(i)];
  const Vector3 offset = frameRight_ * c + frameUp_ * s;
  // The offset is added in world space before the conversion, so the object's own scale does not
  // widen the tube.
  _Data.Vertices[static_cast<size_t>(outputIndex)] = Affine(toLocal_, branch.Vertices[k] + offset);
}

void TubeMesh::Tangents(const Branch& branch, int outputIndex, int _bIndex) {
  if (_bIndex != tangentSample_) {  // one sample's ring shares its tangent
    tangentSample_ = _bIndex;
    localTangent_ = toLocalRotation_ * branch.Tangents[static_cast<size_t>(_bIndex)];
  }
  const Vector3 t = localTangent_;
  _Data.Tangents[static_cast<size_t>(outputIndex)] = {t.x, t.y, t.z, 0};
}

void TubeMesh::Normals(const Branch& branch, int outputIndex, int _bIndex) {
  // Taking the vertex back to world space and subtracting the sample leaves the ring offset, which
  // points straight out from the centre line.
  const Vector3 world = Affine(toWorld_, _Data.Vertices[static_cast<size_t>(outputIndex)]);
  _Data.Normals[static_cast<size_t>(outputIndex)] =
      toLocalRotation_ * (world - branch.Vertices[static_cast<size_t>(_bIndex)]);
}

void TubeMesh::Uvs(const Branch& branch, int t, int _bIndex, int i) {
  const float u =
      Segments == 0 ? 0.0f
                    : engine::Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(Segments));
  const float length = branch.Length;
  // The share of the branch's length covered so far; a branch of length 0 gets 0 instead of a
  // division by zero.
  const float v =
      length == 0.0f
          ? 0.0f
          : engine::Mathf::Clamp01(branch.VerticesDistance[static_cast<size_t>(_bIndex)] / length);
  // The rotation of Vector2_Rotate_Around_Pivot, its cosine and sine taken once per build.
  _Data.Uvs[static_cast<size_t>(t)] = {u * uvTurn_.x - v * uvTurn_.y,
                                       u * uvTurn_.y + v * uvTurn_.x};
}

int TubeMesh::Triangles(int n, int u) {
  const int s = Segments;
  // With s = 4 and n = 6 the triangles are (6, 10, 5) and (6, 11, 10). They share the edge from 6
  // to 10 and are wound the same way round.
  int* tri = _Data.Triangles.data() + u;
  tri[0] = n;
  tri[1] = n + s;
  tri[2] = n - 1;
  tri[3] = n;
  tri[4] = n + s + 1;
  tri[5] = n + s;
  return u + 6;
}

std::unique_ptr<engine::Mesh> TubeMesh::CreateMesh() {
  auto mesh = std::make_unique<engine::Mesh>();
  // Positions go in before the triangles that index them.
  mesh->SetVertices(_Data.Vertices);
  mesh->SetNormals(_Data.Normals);
  mesh->SetTangents(_Data.Tangents);
  mesh->SetTriangles(_Data.Triangles, 0, false);
  mesh->SetUVs(_Data.Uvs);
  return mesh;
}

}  // namespace Tarnwick
