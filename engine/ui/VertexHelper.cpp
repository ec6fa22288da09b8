/*
 * Gathers vertices and triangles, lets single vertices be read or replaced by index, and copies
 * the result into a UiMesh, which is where triangle indices are first checked against the vertex
 * count.
 */
#include "engine/ui/VertexHelper.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Color32 UIVertex::ToColor32(Color c) {
  // nearbyint rounds ties to even in the default rounding mode.
  auto q = [](float f) { return static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(f) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  // Taken before the corners are added, so the triangles point at this quad: with 8 vertices
  // already present they are 8, 9, 10 and 10, 11, 8.
  int start = currentVertCount();
  for (const UIVertex& v : quad) AddVert(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
  if (i >= 0 && i < currentVertCount()) vertex = verts_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
  if (i >= 0 && i < currentVertCount()) verts_[static_cast<size_t>(i)] = vertex;
}

int VertexHelper::FillMesh(UiMesh& mesh) const {
  mesh.vertices = verts_;
  mesh.indices.clear();
  mesh.indices.reserve(indices_.size());
  const uint32_t n = static_cast<uint32_t>(verts_.size());
  int dropped = 0;
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    // A negative index also fails here: AddTriangle's cast turns -1 into 4294967295.
    if (indices_[t] >= n || indices_[t + 1] >= n || indices_[t + 2] >= n) {
      ++dropped;
      continue;
    }
    mesh.indices.insert(mesh.indices.end(), indices_.begin() + static_cast<std::ptrdiff_t>(t),
                        indices_.begin() + static_cast<std::ptrdiff_t>(t + 3));
  }
  return dropped;
}

}  // namespace engine
