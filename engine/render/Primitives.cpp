#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine::Primitives {

namespace {

// Collects vertices and triangles. A face seen from outside with `right` and `up` along its
// surface has the outward normal cross(up, right); the corner order (00, 01, 11) then runs
// clockwise on screen, the engine's front-face rule.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tri;

  int Add(Vector3 p, Vector3 normal, Vector2 t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<int>(v.size()) - 1;
  }
  void Tri(int a, int b, int c) { tri.insert(tri.end(), {a, b, c}); }
  // Quad with corners c00 (left-bottom), c01 (left-top), c11, c10.
  void QuadIdx(int c00, int c01, int c11, int c10) {
    Tri(c00, c01, c11);
    Tri(c00, c11, c10);
  }
  // One flat face: centre, right and up half-extents.
  void Face(Vector3 c, Vector3 right, Vector3 up) {
    Vector3 normal = Vector3::Cross(up, right).normalized();
    int c00 = Add(c - right - up, normal, {0, 0});
    int c01 = Add(c - right + up, normal, {0, 1});
    int c11 = Add(c + right + up, normal, {1, 1});
    int c10 = Add(c + right - up, normal, {1, 0});
    QuadIdx(c00, c01, c11, c10);
  }
  std::unique_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_unique<Mesh>(name);
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(tri), 0);
    mesh->RecalculateTangents();
    return mesh;
  }
};

Vector3 Ring(float angle, float radius, float y) {
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// A cap disc at height y; `up` decides which side is the front.
void Cap(Builder& b, float radius, float y, int segments, bool up) {
  Vector3 normal = up ? Vector3::up() : Vector3::down();
  int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
  int first = static_cast<int>(b.v.size());
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    b.Add(Ring(a, radius, y), normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    if (up)
      b.Tri(centre, first + i + 1, first + i);
    else
      b.Tri(centre, first + i, first + i + 1);
  }
}

// The slanted or straight side from a ring of radius `bottom` at -h to one of radius `top` at h
// (a top of 0 is a cone's apex, covered by triangles). Each column's normal leans up by the
// side's opening.
void Side(Builder& b, float bottom, float top, float h, int segments) {
  int first = static_cast<int>(b.v.size());
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    float u = static_cast<float>(i) / static_cast<float>(segments);
    Vector3 n = (Ring(a, 2.0f * h, 0) + Vector3(0, bottom - top, 0)).normalized();
    b.Add(Ring(a, bottom, -h), n, {u, 0});
    b.Add(Ring(a, top, h), n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    int base = first + 2 * i;
    if (top > 0)
      b.QuadIdx(base, base + 1, base + 3, base + 2);
    else
      b.Tri(base, base + 1, base + 2);
  }
}

}  // namespace

std::unique_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b;
  // Latitude j runs from the bottom pole (0) to the top pole (rings); longitude i increases the
  // angle, which is "right" seen from outside.
  for (int j = 0; j <= rings; ++j) {
    float phi = Mathf::PI * (1.0f - static_cast<float>(j) / static_cast<float>(rings));
    float y = std::cos(phi), r = std::sin(phi);
    for (int i = 0; i <= segments; ++i) {
      float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
      Vector3 dir = Ring(a, r, y);
      b.Add(dir * radius, dir.normalized(),
            {static_cast<float>(i) / static_cast<float>(segments),
             static_cast<float>(j) / static_cast<float>(rings)});
    }
  }
  const int row = segments + 1;
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      int c00 = j * row + i, c01 = (j + 1) * row + i, c11 = (j + 1) * row + i + 1,
          c10 = j * row + i + 1;
      // The pole rows collapse to points: keep only the triangle with area.
      if (j + 1 < rings) b.Tri(c00, c01, c11);
      if (j > 0) b.Tri(c00, c11, c10);
    }
  }
  return b.Finish("Sphere");
}

std::unique_ptr<Mesh> Cube(float size) {
  Builder b;
  float h = size * 0.5f;
  const Vector3 X{h, 0, 0}, Y{0, h, 0}, Z{0, 0, h};
  b.Face(Z, -X, Y);   // +z
  b.Face(-Z, X, Y);   // -z
  b.Face(X, Z, Y);    // +x
  b.Face(-X, -Z, Y);  // -x
  b.Face(Y, X, Z);    // +y
  b.Face(-Y, X, -Z);  // -y
  return b.Finish("Cube");
}

std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  float h = height * 0.5f;
  Side(b, radius, radius, h, segments);
  Cap(b, radius, h, segments, true);
  Cap(b, radius, -h, segments, false);
  return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  float h = height * 0.5f;
  Side(b, radius, 0, h, segments);
  Cap(b, radius, -h, segments, false);
  return b.Finish("Cone");
}

std::unique_ptr<Mesh> Quad(float width, float height) {
  Builder b;
  b.Face({0, 0, 0}, {width * 0.5f, 0, 0}, {0, height * 0.5f, 0});
  return b.Finish("Quad");
}

}  // namespace engine::Primitives
