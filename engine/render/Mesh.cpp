/*
 * Checks, stores and derives triangle mesh data. Vertices have to go in first, because the channel
 * and triangle setters validate against the current vertex count, and a later vertex array is in
 * turn checked against the highest stored index. Normals are computed from vertices and triangles,
 * and tangents read normals and UVs, so recompute them in that order. Changes to geometry call
 * Touch(), which moves the counter. A new vertex array leaves the bounds as they were;
 * RecalculateBounds() refreshes them.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Lets GetTriangles() return a reference even when the sub-mesh index is out of range.
const std::vector<int> kNoIndices;

// Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
Matrix4x4 NormalMatrix(const Matrix4x4& m) {
  Matrix4x4 n = m;
  n.m[3][0] = n.m[3][1] = n.m[3][2] = 0;
  return n.inverse().transpose();
}
}  // namespace

Mesh::Mesh() : Mesh(std::string("Mesh")) {}

Mesh::Mesh(std::string meshName) : subMeshes_(1) { name = std::move(meshName); }

// The change counter is not copied: the new mesh starts again at 1.
Mesh::Mesh(const Mesh& other)
    : Object(),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      uv_(other.uv_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_) {
  name = other.name;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  subMeshes_.assign(1, {});
  bounds_ = Bounds();
  Touch();
}

// Gives -1 when there are no indices, so a mesh without triangles accepts any vertex count, zero
// included.
int Mesh::MaxIndex() const {
  int m = -1;
  for (const auto& sm : subMeshes_)
    for (int i : sm) m = i > m ? i : m;
  return m;
}

// The parameter is a local copy, so after the swap it holds the old vertices and frees them on
// return.
bool Mesh::SetVertices(std::vector<Vector3> v) { return SwapVertices(v); }

bool Mesh::SwapVertices(std::vector<Vector3>& v) {
  // Indices start at 0, so a highest index of 3 needs at least 4 vertices: 3 <= 3 is refused, 4 <=
  // 3 is not.
  if (static_cast<int>(v.size()) <= MaxIndex()) {
    Log::Error("mesh",
               name + ": " + std::to_string(v.size()) +
                   " vertices are fewer than the triangles reference; vertices left unchanged");
    return false;
  }
  vertices_.swap(v);
  // Channels that no longer match the vertex count would be read out of range by the GPU.
  if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
  if (!tangents_.empty() && tangents_.size() != vertices_.size()) tangents_.clear();
  if (!uv_.empty() && uv_.size() != vertices_.size()) uv_.clear();
  Touch();
  return true;
}

// A count of zero passes because an empty array is how a caller removes the channel.
bool Mesh::CheckChannel(size_t count, const char* channel) const {
  if (count == 0 || count == vertices_.size()) return true;
  Log::Error("mesh", name + ": " + channel + " has " + std::to_string(count) + " entries for " +
                         std::to_string(vertices_.size()) + " vertices; left unchanged");
  return false;
}

bool Mesh::SetNormals(std::vector<Vector3> n) {
  if (!CheckChannel(n.size(), "normals")) return false;
  normals_ = std::move(n);
  Touch();
  return true;
}

bool Mesh::SetTangents(std::vector<Vector4> t) {
  if (!CheckChannel(t.size(), "tangents")) return false;
  tangents_ = std::move(t);
  Touch();
  return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uv) {
  if (!CheckChannel(uv.size(), "uv")) return false;
  uv_ = std::move(uv);
  Touch();
  return true;
}

// Dropping sub-meshes also drops their indices, which can lower MaxIndex() and so allow a smaller
// vertex array afterwards.
void Mesh::SetSubMeshCount(int count) {
  subMeshes_.resize(count < 0 ? 0 : static_cast<size_t>(count));
  Touch();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNoIndices;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const auto& sm : subMeshes_) all.insert(all.end(), sm.begin(), sm.end());
  return all;
}

bool Mesh::SetTriangles(std::vector<int> indices, int subMesh, bool calculateBounds) {
  if (subMesh < 0) {
    Log::Error("mesh", name + ": negative sub-mesh index " + std::to_string(subMesh));
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Error("mesh", name + ": " + std::to_string(indices.size()) +
                           " indices is not a whole number of triangles; left unchanged");
    return false;
  }
  // All checks come before the resize below, so a refused call does not leave extra empty
  // sub-meshes behind.
  for (int i : indices) {
    if (i < 0 || i >= vertexCount()) {
      Log::Error("mesh", name + ": triangle index " + std::to_string(i) + " is outside the " +
                             std::to_string(vertexCount()) + " vertices; left unchanged");
      return false;
    }
  }
  // Setting sub-mesh 2 on a mesh with one sub-mesh grows the list to three and leaves sub-mesh 1
  // empty.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
  if (calculateBounds) RecalculateBounds();
  Touch();
  return true;
}

// Counts vertices that no triangle uses as well, and does not move the change counter itself.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  // One accumulator serves all sub-meshes, so a vertex shared between two of them is smoothed
  // across the seam. Vertices duplicated at the same position are not joined.
  std::vector<Vector3> n(vertices_.size());
  for (const auto& sm : subMeshes_) {
    for (size_t t = 0; t + 2 < sm.size(); t += 3) {
      int a = sm[t], b = sm[t + 1], c = sm[t + 2];
      // Unnormalised cross product: larger faces weigh more.
      Vector3 f = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  }
  for (Vector3& v : n) {
    float m = v.magnitude();
    // Tiny faces still give a direction; only unused vertices end up with a zero normal.
    v = m > 0.0f ? v / m : Vector3();
  }
  normals_ = std::move(n);
  Touch();
}

void Mesh::RecalculateTangents() {
  if (uv_.size() != vertices_.size() || vertices_.empty()) {
    tangents_.clear();
    Touch();
    return;
  }
  std::vector<Vector3> tan(vertices_.size()), bit(vertices_.size());
  for (const auto& sm : subMeshes_) {
    for (size_t t = 0; t + 2 < sm.size(); t += 3) {
      int i0 = sm[t], i1 = sm[t + 1], i2 = sm[t + 2];
      Vector3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
      Vector2 d1 = uv_[i1] - uv_[i0], d2 = uv_[i2] - uv_[i0];
      // Solves for the directions in which u and v grow across the face. With UVs (0,0), (1,0),
      // (0,1), d1 is (1,0), d2 is (0,1) and det is 1, so sdir equals e1 and tdir equals e2.
      float det = d1.x * d2.y - d2.x * d1.y;
      if (std::fabs(det) < 1e-12f) continue;  // degenerate UVs carry no direction
      float r = 1.0f / det;
      Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
      Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
      for (int i : {i0, i1, i2}) {
        tan[i] += sdir;
        bit[i] += tdir;
      }
    }
  }
  std::vector<Vector4> out(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    Vector3 n = normals_.size() == vertices_.size() ? normals_[i] : Vector3();
    Vector3 t = tan[i];
    // Gram-Schmidt against the normal; fall back to any perpendicular when UVs gave nothing.
    if (n.sqrMagnitude() > 0.0f) t = t - n * Vector3::Dot(n, t);
    t = t.normalized();
    if (t.sqrMagnitude() == 0.0f) {
      // Crossing with an axis nearly parallel to the normal would give almost nothing, so a normal
      // close to the x axis is crossed with up instead.
      Vector3 axis = std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
      t = n.sqrMagnitude() > 0.0f ? Vector3::Cross(n, axis).normalized() : Vector3::right();
    }
    // Mirrored UVs make the accumulated bitangent oppose cross(n, t), which gives -1. A zero dot
    // product, as with a missing normal, gives +1.
    float w = Vector3::Dot(Vector3::Cross(n, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
    out[i] = Vector4(t, w);
  }
  tangents_ = std::move(out);
  Touch();
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes,
                         bool useMatrices) {
  // Decided before any vertex is copied, so that each output channel ends up either empty or with
  // one entry per vertex.
  bool anyNormals = false, anyTangents = false, anyUv = false;
  for (const auto& ci : instances) {
    if (!ci.mesh) continue;
    anyNormals |= !ci.mesh->normals_.empty();
    anyTangents |= !ci.mesh->tangents_.empty();
    anyUv |= !ci.mesh->uv_.empty();
  }
  // Built aside so a mesh may combine copies of itself.
  std::vector<Vector3> v, n;
  std::vector<Vector4> t;
  std::vector<Vector2> uv;
  std::vector<std::vector<int>> subs;
  if (mergeSubMeshes) subs.resize(1);
  for (const auto& ci : instances) {
    const Mesh* m = ci.mesh;
    if (!m) continue;
    // Offset of this instance's vertices in the combined array: after a first mesh of 4 vertices,
    // index 2 of the second becomes 6. All of a mesh's vertices are copied, even those its chosen
    // sub-mesh does not use.
    const int base = static_cast<int>(v.size());
    const size_t count = m->vertices_.size();
    const Matrix4x4 nm = NormalMatrix(ci.transform);
    for (size_t i = 0; i < count; ++i) {
      v.push_back(useMatrices ? ci.transform.MultiplyPoint3x4(m->vertices_[i]) : m->vertices_[i]);
      if (anyNormals) {
        Vector3 vn = i < m->normals_.size() ? m->normals_[i] : Vector3();
        n.push_back(useMatrices ? nm.MultiplyVector(vn).normalized() : vn);
      }
      if (anyTangents) {
        Vector4 vt = i < m->tangents_.size() ? m->tangents_[i] : Vector4();
        // Tangents lie in the surface, so they take the matrix itself and not the inverse
        // transpose used for normals; w passes through unchanged.
        if (useMatrices) vt = Vector4(ci.transform.MultiplyVector(Vector3(vt)).normalized(), vt.w);
        t.push_back(vt);
      }
      if (anyUv) uv.push_back(i < m->uv_.size() ? m->uv_[i] : Vector2());
    }
    if (!mergeSubMeshes) subs.emplace_back();
    std::vector<int>& dst = subs.back();
    for (int idx : m->GetTriangles(ci.subMeshIndex)) dst.push_back(idx + base);
  }
  vertices_ = std::move(v);
  normals_ = std::move(n);
  tangents_ = std::move(t);
  uv_ = std::move(uv);
  subMeshes_ = std::move(subs);
  // Without merging, a list with no usable mesh yields no sub-meshes; one empty sub-mesh is put
  // back, as after Clear().
  if (subMeshes_.empty()) subMeshes_.resize(1);
  RecalculateBounds();
  Touch();
}

}  // namespace engine
