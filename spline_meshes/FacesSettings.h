#pragma once
// Finishing touches shared by the spline meshes: reverse a mesh's faces, or give it back faces.
#include "engine/render/Mesh.h"

namespace Tarnwick {

class FacesSettings {
 public:
  // Each triangle (a, b, c) becomes (a, c, b) and every normal is negated. Returns the same mesh.
  static engine::Mesh* FlipFaces(engine::Mesh* mesh);
  // Appends a copy of every vertex with its normal negated, and a back triangle (a+V, c+V, b+V)
  // for every triangle, so the mesh shows from both sides. Returns the same mesh.
  static engine::Mesh* TwoSided(engine::Mesh* mesh);
};

}  // namespace Tarnwick
