// Mesh data: primitives, validation of edits, combining and recalculation.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Keeps expected "mesh:" errors out of the test log while still letting tests look at them.
class QuietLog {
 public:
  QuietLog() {
    previous_ = Log::SetSink([this](LogLevel, const std::string& m) { lines.push_back(m); });
  }
  ~QuietLog() { Log::SetSink(previous_); }
  std::vector<std::string> lines;

 private:
  Log::Sink previous_;
};

std::unique_ptr<Mesh> Triangle() {
  auto m = std::make_unique<Mesh>("Tri");
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m->SetTriangles({0, 1, 2});
  return m;
}

struct PrimitiveCase {
  const char* name;
  std::function<std::unique_ptr<Mesh>()> make;
  Vector3 size;
};

TEST(Primitives, FacesPointOutwardWithValidIndicesAndExpectedBounds) {
  const PrimitiveCase cases[] = {
      {"sphere", [] { return Primitives::Sphere(); }, {1, 1, 1}},
      {"cube", [] { return Primitives::Cube(); }, {1, 1, 1}},
      {"cylinder", [] { return Primitives::Cylinder(); }, {1, 2, 1}},
      {"cone", [] { return Primitives::Cone(); }, {1, 1, 1}},
      {"quad", [] { return Primitives::Quad(); }, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = c.make();
    ASSERT_GT(mesh->vertexCount(), 0);
    const auto& v = mesh->vertices();
    const auto& tri = mesh->GetTriangles(0);
    ASSERT_EQ(tri.size() % 3, 0u);
    EXPECT_EQ(mesh->tangents().size(), v.size());
    EXPECT_EQ(mesh->uv().size(), v.size());
    for (int i : tri) ASSERT_TRUE(i >= 0 && i < mesh->vertexCount());
    // Every face's winding (clockwise front) agrees with the stored normals and, for closed
    // shapes, points away from the centre.
    for (size_t t = 0; t < tri.size(); t += 3) {
      Vector3 a = v[tri[t]], b = v[tri[t + 1]], cc = v[tri[t + 2]];
      Vector3 face = Vector3::Cross(b - a, cc - a);
      if (face.sqrMagnitude() < 1e-12f) continue;
      Vector3 n =
          mesh->normals()[tri[t]] + mesh->normals()[tri[t + 1]] + mesh->normals()[tri[t + 2]];
      EXPECT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << t / 3;
      if (c.size.z > 0) {
        EXPECT_GT(Vector3::Dot(face, (a + b + cc) / 3.0f), 0.0f) << "triangle " << t / 3;
      }
    }
    EXPECT_TRUE(mesh->bounds().size() == c.size)
        << mesh->bounds().size().x << " " << mesh->bounds().size().y << " "
        << mesh->bounds().size().z;
  }
  // The quad is seen by a camera looking along +z: its normal is -z.
  EXPECT_TRUE(Primitives::Quad()->normals()[0] == Vector3(0, 0, -1));
  EXPECT_NEAR(static_cast<float>(Primitives::Sphere()->GetTriangles(0).size() / 3), 528.0f, 0.5f);
}

TEST(Mesh, EditsThatWouldBreakTheIndicesAreRefusedAndLeaveTheMeshAlone) {
  QuietLog log;
  auto m = Triangle();
  const uint64_t version = m->changeCount();
  EXPECT_FALSE(m->SetTriangles({0, 1, 3}));              // index past the vertices
  EXPECT_FALSE(m->SetTriangles({0, 1}));                 // not whole triangles
  EXPECT_FALSE(m->SetTriangles({0, 1, 2}, -1));          // no such sub-mesh
  EXPECT_FALSE(m->SetVertices({{0, 0, 0}, {1, 1, 1}}));  // triangles use vertex 2
  EXPECT_FALSE(m->SetNormals({{0, 0, 1}}));              // one normal for three vertices
  EXPECT_EQ(m->vertexCount(), 3);
  EXPECT_EQ(m->GetTriangles(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(m->changeCount(), version);
  EXPECT_EQ(log.lines.size(), 5u);
  for (const auto& line : log.lines) EXPECT_EQ(line.rfind("mesh: Tri: ", 0), 0u) << line;
  // Growing the vertices keeps the triangles; an empty channel removes it.
  EXPECT_TRUE(m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_TRUE(m->SetNormals({}));
  EXPECT_TRUE(m->SetTriangles({0, 1, 2, 2, 1, 3}, 1));
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->triangles().size(), 9u);
  EXPECT_GT(m->changeCount(), version);
}

TEST(Mesh, RecalculateNormalsTangentsAndBounds) {
  auto m = std::make_unique<Mesh>();
  // A unit quad in the xy plane, front toward -z, u along +x, v along +y.
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->SetTriangles({0, 1, 2, 0, 2, 3});
  m->RecalculateNormals();
  for (Vector3 n : m->normals()) EXPECT_TRUE(n == Vector3(0, 0, -1));
  m->RecalculateTangents();
  for (size_t i = 0; i < 4; ++i) {
    Vector4 t = m->tangents()[i];
    EXPECT_TRUE(Vector3(t) == Vector3(1, 0, 0));
    // The bitangent rebuilt from normal, tangent and w runs along +v.
    Vector3 bitangent = Vector3::Cross(m->normals()[i], Vector3(t)) * t.w;
    EXPECT_TRUE(bitangent == Vector3(0, 1, 0));
  }
  m->SetBounds(Bounds());
  m->RecalculateBounds();
  EXPECT_TRUE(m->bounds().center == Vector3(0.5f, 0.5f, 0));
  EXPECT_TRUE(m->bounds().size() == Vector3(1, 1, 0));
  // Without UVs there is no tangent frame to derive.
  m->SetUVs({});
  m->RecalculateTangents();
  EXPECT_TRUE(m->tangents().empty());
}

TEST(Mesh, CombineAppendsInOrderAppliesMatricesAndMergesOrKeepsSubMeshes) {
  auto a = Triangle();
  auto b = Triangle();
  b->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  b->SetTriangles({0, 2, 1}, 1);  // b has a second sub-mesh
  std::vector<CombineInstance> in = {
      {a.get(), 0, Matrix4x4::Translate({10, 0, 0})},
      {nullptr, 0, Matrix4x4::identity()},        // empty slot: nothing
      {b.get(), 1, Matrix4x4::Scale({2, 1, 1})},  // takes b's sub-mesh 1
  };
  Mesh merged;
  merged.CombineMeshes(in, true, true);
  ASSERT_EQ(merged.vertexCount(), 6);
  EXPECT_EQ(merged.subMeshCount(), 1);
  EXPECT_EQ(merged.GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 5, 4}));
  EXPECT_TRUE(merged.vertices()[2] == Vector3(11, 0, 0));
  EXPECT_TRUE(merged.vertices()[5] == Vector3(2, 0, 0));
  // a had no normals: padded with zeros so the channel stays one per vertex.
  ASSERT_EQ(merged.normals().size(), 6u);
  EXPECT_TRUE(merged.normals()[0] == Vector3());
  EXPECT_TRUE(merged.normals()[3] == Vector3(0, 0, -1));
  EXPECT_TRUE(merged.uv().empty());
  EXPECT_TRUE(merged.bounds().max() == Vector3(11, 1, 0));

  Mesh separate;
  separate.CombineMeshes(in, false, false);
  ASSERT_EQ(separate.subMeshCount(), 2);  // one per instance that has a mesh
  EXPECT_EQ(separate.GetTriangles(1), (std::vector<int>{3, 5, 4}));
  EXPECT_TRUE(separate.vertices()[2] == Vector3(1, 0, 0));  // matrices ignored

  // An empty input still gives its (empty) sub-mesh, keeping sub-mesh i = input i.
  Mesh empty;
  Mesh groups;
  groups.CombineMeshes({{&empty, 0, {}}, {a.get(), 0, {}}}, false);
  ASSERT_EQ(groups.subMeshCount(), 2);
  EXPECT_TRUE(groups.GetTriangles(0).empty());
  EXPECT_EQ(groups.GetTriangles(1), (std::vector<int>{0, 1, 2}));
}

TEST(Mesh, CombineKeepsNormalsPerpendicularUnderNonUniformScaleAndMayCombineItself) {
  auto m = std::make_unique<Mesh>();
  // A slope at 45° in xy with its normal.
  m->SetVertices({{0, 0, 0}, {1, 1, 0}, {0, 0, 1}});
  Vector3 n = Vector3(1, -1, 0).normalized();
  m->SetNormals({n, n, n});
  m->SetTriangles({0, 1, 2});
  Matrix4x4 stretch = Matrix4x4::Scale({3, 1, 1});
  Mesh out;
  out.CombineMeshes({{m.get(), 0, stretch}});
  Vector3 edge = out.vertices()[1] - out.vertices()[0];
  EXPECT_NEAR(Vector3::Dot(edge, out.normals()[0]), 0.0f, 1e-5f);
  EXPECT_NEAR(out.normals()[0].magnitude(), 1.0f, 1e-5f);

  m->CombineMeshes({{m.get(), 0, {}}, {m.get(), 0, Matrix4x4::Translate({0, 5, 0})}});
  EXPECT_EQ(m->vertexCount(), 6);
  EXPECT_EQ(m->GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
