#pragma once
// Renderable triangle mesh asset: positions, normals, 4-component tangents, one UV channel and
// one triangle index list per sub-mesh, all 32-bit. Pure data: the GL side uploads it lazily and
// re-uploads when changeCount() moves, so meshes can be built and checked without a GL context.
//
// Index lists always refer to existing vertices: setters that would break that refuse the change,
// log an error prefixed "mesh:" and return false, leaving the mesh as it was.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh;

// One input of CombineMeshes: a mesh (none contributes nothing), the sub-mesh whose triangles are
// taken, and the matrix applied to its vertices when matrices are used.
struct CombineInstance {
  Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Matrix4x4 transform;
};

class Mesh : public Object {
 public:
  Mesh();
  explicit Mesh(std::string meshName);
  // Deep copy of the geometry (a new asset; the name is copied).
  Mesh(const Mesh& other);

  // Drops all vertex data and sub-meshes (one empty sub-mesh remains).
  void Clear();

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Refused when fewer vertices than the triangles reference.
  bool SetVertices(std::vector<Vector3> v);
  // As SetVertices, handing the previous vertices back in `v` (left as they were when refused):
  // a caller that rewrites every vertex each time reuses that storage instead of allocating.
  bool SwapVertices(std::vector<Vector3>& v);
  // The optional channels take either one entry per vertex or nothing (channel removed).
  bool SetNormals(std::vector<Vector3> n);
  bool SetTangents(std::vector<Vector4> t);
  bool SetUVs(std::vector<Vector2> uv);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Grows with empty sub-meshes or drops the last ones; at least 0.
  void SetSubMeshCount(int count);
  // The index list of one sub-mesh (empty for an index out of range).
  const std::vector<int>& GetTriangles(int subMesh) const;
  // All sub-meshes' indices, concatenated in sub-mesh order.
  std::vector<int> triangles() const;
  // Replaces one sub-mesh's triangles (growing the sub-mesh count if needed). Refused when the
  // count is not a multiple of 3, an index is outside 0..vertexCount-1 or subMesh is negative.
  bool SetTriangles(std::vector<int> indices, int subMesh = 0, bool calculateBounds = true);

  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  // Box around all vertices (zero box at the origin for an empty mesh).
  void RecalculateBounds();
  // Smooth per-vertex normals: the sum of the (area-weighted) normals of the faces that use the
  // vertex, normalised. A face's front is the side from which its corners run clockwise.
  void RecalculateNormals();
  // Tangents from positions, normals and UVs; w = ±1 gives the bitangent's handedness
  // (bitangent = cross(normal, tangent) * w). Needs UVs; without them tangents are removed.
  void RecalculateTangents();

  // Replaces this mesh with the given meshes appended in order. With mergeSubMeshes every
  // instance's chosen sub-mesh lands in one sub-mesh; otherwise each instance with a mesh gives
  // one sub-mesh (an empty mesh gives an empty one). A channel present in some inputs only is
  // padded with zeros. Matrices move positions, normals and tangents when useMatrices is set.
  void CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true,
                     bool useMatrices = true);

  // Moves on every change of vertex data or indices (for GPU re-uploads).
  uint64_t changeCount() const { return changeCount_; }

 private:
  bool CheckChannel(size_t count, const char* channel) const;
  int MaxIndex() const;
  void Touch() { ++changeCount_; }

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_;
  std::vector<std::vector<int>> subMeshes_;
  Bounds bounds_;
  uint64_t changeCount_ = 1;
};

}  // namespace engine
