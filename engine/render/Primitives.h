#pragma once
// Procedural meshes, built the way the engine's other meshes are: clockwise front faces, outward
// normals, tangents from the UVs. Sizes follow the usual unit primitives (sphere of diameter 1,
// unit cube, cylinder of height 2 and radius 0.5, quad of 1 × 1 facing -z).
#include <memory>

#include "engine/render/Mesh.h"

namespace engine::Primitives {

// UV sphere of `radius`, `segments` around (≥ 3) and `rings` from pole to pole (≥ 2).
// 24 × 12 gives 528 triangles.
std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
std::unique_ptr<Mesh> Cube(float size = 1.0f);
// Axis along y, centred on the origin, with caps.
std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base at y = -height/2, tip at y = +height/2, with a base cap.
std::unique_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Quad in the xy plane, normal -z (seen by a camera looking along +z).
std::unique_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

}  // namespace engine::Primitives
