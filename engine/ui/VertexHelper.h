#pragma once
// The mesh builder of UI graphics: a graphic's OnPopulateMesh adds vertices (position in the
// rect's local space, colour, texture coordinate) and triangles (three vertex indices).
// Depends on engine/math and Color32 from engine/render.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct UIVertex {
  Vector3 position;  // local units of the graphic's rect (origin at the pivot)
  Color32 color;
  Vector4 uv0;  // (u, v, 0, 0) unless a graphic needs more

  // 8-bit colour: each channel clamped to 0..1, times 255, rounded to nearest with ties to even.
  static Color32 ToColor32(Color c);
};

// The mesh a graphic built last.
struct UiMesh {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

class VertexHelper {
 public:
  void Clear() {
    verts_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(verts_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  void AddVert(Vector3 position, Color32 color, Vector4 uv0) {
    verts_.push_back({position, color, uv0});
  }
  void AddVert(Vector3 position, Color32 color, Vector2 uv0) {
    AddVert(position, color, Vector4{uv0.x, uv0.y, 0, 0});
  }
  void AddVert(const UIVertex& v) { verts_.push_back(v); }
  // Indices may name vertices added later; triangles still out of range at the end are dropped.
  void AddTriangle(int i0, int i1, int i2) {
    indices_.push_back(static_cast<uint32_t>(i0));
    indices_.push_back(static_cast<uint32_t>(i1));
    indices_.push_back(static_cast<uint32_t>(i2));
  }
  // Four corners in order (bottom-left, top-left, top-right, bottom-right) as two triangles.
  void AddUIVertexQuad(const UIVertex (&quad)[4]);

  // Out-of-range indices are ignored.
  void PopulateUIVertex(UIVertex& vertex, int i) const;
  void SetUIVertex(const UIVertex& vertex, int i);

  const std::vector<UIVertex>& vertices() const { return verts_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // Copies into `mesh`; returns how many triangles were dropped for naming missing vertices.
  int FillMesh(UiMesh& mesh) const;

 private:
  std::vector<UIVertex> verts_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
