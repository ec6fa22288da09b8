/*
 * Builds caps, walls, shells and closed solids from small sample lists and compares exact triangle
 * indices, vertex positions and UVs with values worked out by hand. Most tests set fields on one
 * Extrude component and call a single builder such as BodyOnly or Shell, which needs no stored
 * branch. The last two put branches into the shared spline data, where DrawMesh_Branches merges
 * the walls into one mesh. Vertex order matters throughout: rows run along the samples, and
 * combined meshes append their parts one after another, so index offsets follow from the part
 * sizes.
 */
#include "spline_meshes/Extrude.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/spline_meshes/SplineMeshWorld.h"

using engine::Mesh;
using engine::Vector3;
using Tarnwick::Extrude;
using Tarnwick::ExtrudeParts;
using Tarnwick::RefAxis;

namespace {

// Adds the component after the base SetUp, which prepares the world it is attached to. Tests share
// no state, but cases looped inside one test reuse the same component, so they must set again
// whatever an earlier case changed.
class Extrusions : public SplineMeshWorld {
 protected:
  void SetUp() override {
    SplineMeshWorld::SetUp();
    extrude = AddMesh<Extrude>();
  }
  // Copies `count` indices starting at `from`. The range must lie inside the list, so callers
  // check its size first or know it from the sample count.
  static std::vector<int> Slice(const std::vector<int>& v, size_t from, size_t count) {
    return std::vector<int>(v.begin() + static_cast<std::ptrdiff_t>(from),
                            v.begin() + static_cast<std::ptrdiff_t>(from + count));
  }
  // A wall line: three samples along +z at x = 0 (side vector T x N = -x).
  static Tarnwick::Branch Line() { return Samples({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}); }
  Extrude* extrude = nullptr;
};

// A triangle is written as next, previous, corner. In the first outline corner 0 gives (1, 3, 0),
// then corner 1 gives (2, 3, 1). In the chevron the triangles at corners 0 and 1 both contain
// sample 3, so corner 2 is clipped first as (3, 1, 2).
TEST_F(Extrusions, EarClippingOfOutlines) {
  struct Case {
    const char* what;
    std::vector<Vector3> outline;
    std::vector<int> cap;
  } cases[] = {
      {"clockwise from above: ears (1, 0, 3) then (2, 1, 3), flipped",
       {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}},
       {1, 3, 0, 2, 3, 1}},
      {"the other winding: no ear, degenerate triangles",
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
       {0, 0, 0, 0, 0, 0}},
      {"a chevron: corners whose triangle holds the notch are passed over",
       {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {0.5f, 0, 1}, {2, 0, 0}},
       {3, 1, 2, 3, 0, 1, 3, 4, 0}},
      {"two samples: no room for a triangle, nothing written past the list",
       {{0, 0, 0}, {0, 0, 1}},
       {}},
      {"a closed outline ends on its start: a degenerate ear there, then a fan that covers it",
       {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}},
       {1, 4, 0, 2, 4, 1, 3, 4, 2}},
  };
  for (const Case& c : cases) {
    Mesh* cap = extrude->CapOnly(Samples(c.outline));
    // The list has 3 x (n - 2) indices: 6 for four samples, 0 for two. Where no ear is found, the
    // places stay 0.
    EXPECT_EQ(cap->triangles(), c.cap) << c.what;
    EXPECT_EQ(cap->vertexCount(), static_cast<int>(c.outline.size())) << c.what;
  }
}

// Rings counts the rows between bottom and top, so a wall has Rings + 2 rows of vertices and Rings
// + 1 strips of quads.
TEST_F(Extrusions, WallRingsProfileAndAxis) {
  struct Case {
    const char* what;
    int rings;
    RefAxis axis;
    bool profile;  // 1 at half height, CurvePower 2
    int ring;      // the ring looked at
    Vector3 sample1;
  } cases[] = {
      {"no rings: the top 10 above", 0, RefAxis::Y, false, 1, {0, 10, 1}},
      {"one ring halfway", 1, RefAxis::Y, false, 1, {0, 5, 1}},
      {"top of one ring", 1, RefAxis::Y, false, 2, {0, 10, 1}},
      {"profile pushes the middle ring 2 along the side", 1, RefAxis::Y, true, 1, {-2, 5, 1}},
      {"profile leaves the ends", 1, RefAxis::Y, true, 2, {0, 10, 1}},
      {"reference axis Z: along the object's forward", 0, RefAxis::Z, false, 1, {0, 0, 11}},
      {"reference axis X: along the object's right", 0, RefAxis::X, false, 1, {10, 0, 1}},
  };
  for (const Case& c : cases) {
    data->SplineSettings.ReferenceAxis = c.axis;
    extrude->Rings = c.rings;
    extrude->AnimationCurve =
        c.profile ? engine::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}},
                                           engine::AnimationCurve::TangentMode::Smooth)
                  : engine::AnimationCurve();
    // The curve is 1 at half height, so power 2 moves the middle row 2 units along the side
    // vector, which is -x for this line. At both ends the curve is 0 and the rows stay put.
    extrude->CurvePower = c.profile ? 2 : 1;
    Mesh* wall = extrude->BodyOnly(Line());
    ASSERT_EQ(wall->vertexCount(), 3 * (c.rings + 2)) << c.what;
    EXPECT_EQ(wall->triangles().size(), static_cast<size_t>(12 * (c.rings + 1))) << c.what;
    // Rows follow each other, so sample 1 of a row is at 3 x ring + 1; for ring 2 that is vertex
    // 7.
    ExpectNear(wall->vertices()[static_cast<size_t>(3 * c.ring + 1)], c.sample1, c.what);
    // UVs: height along u, distance along v.
    const engine::Vector2 uv = wall->uv()[static_cast<size_t>(3 * c.ring + 1)];
    // u follows the extruded height and ignores the profile: ring 1 with one ring inside gives 10
    // x 1 / 2 = 5, pushed out or not.
    EXPECT_NEAR(uv.x, 10.0f * c.ring / (c.rings + 1), 1e-5f) << c.what;
    EXPECT_NEAR(uv.y, 1.0f, 1e-6f) << c.what;
  }
  // Three samples put vertices 0 to 2 in the lower row and 3 to 5 in the next, so the first quad
  // is 0, 1, 4, 3.
  const std::vector<int> quads = extrude->BodyOnly(Line())->triangles();
  EXPECT_EQ(Slice(quads, 0, 6), (std::vector<int>{1, 3, 0, 1, 4, 3}));
}

TEST_F(Extrusions, ShellStandsRadiusOutAlongTheWallNormalsWithRims) {
  extrude->Radius = 2;
  extrude->Height = 1;
  // Shell also leaves its four parts in the component's own meshes, which are read below, so it
  // has to run before them.
  Mesh* shell = extrude->Shell(Line());
  const Mesh& inner = *extrude->InteriorBodyMesh;
  const Mesh& outer = *extrude->ExteriorBodyMesh;
  ASSERT_EQ(inner.vertexCount(), 6);
  ASSERT_EQ(outer.vertexCount(), 6);
  for (int v = 0; v < 6; ++v) {
    // The inner wall is flipped after the outer one is placed: its normals point away now.
    ExpectNear(outer.vertices()[v], inner.vertices()[v] - inner.normals()[v] * 2,
               "outer vertex " + std::to_string(v));
    EXPECT_NEAR(std::abs(outer.vertices()[v].x), 2.0f, 1e-5f);
  }
  const Mesh& top = *extrude->UpCapMesh;
  const Mesh& bottom = *extrude->DownCapMesh;
  ASSERT_EQ(top.vertexCount(), 6);
  ExpectNear(top.vertices()[0], inner.vertices()[3], "top rim starts on the inner top ring");
  ExpectNear(top.vertices()[3], outer.vertices()[3], "then the outer top ring");
  ExpectNear(bottom.vertices()[0], outer.vertices()[0],
             "bottom rim starts on the outer bottom ring");
  ExpectNear(bottom.vertices()[3], inner.vertices()[0], "then the inner bottom ring");
  // Both rims use one index list. The bottom rim lists the outer row first, the top rim the inner
  // row, and that swap alone makes them face opposite ways.
  EXPECT_EQ(top.triangles(), (std::vector<int>{0, 3, 4, 4, 1, 0, 1, 4, 5, 5, 2, 1}));
  EXPECT_EQ(bottom.triangles(), top.triangles());
  EXPECT_EQ(bottom.uv(), top.uv());
  ASSERT_EQ(shell->vertexCount(), 6 + 6 + 6 + 6);
  EXPECT_EQ(shell->triangles().size(), 12u + 12u + 12u + 12u);
}

TEST_F(Extrusions, CapAndBodyFacesTheCapsApart) {
  extrude->Height = 1;
  Mesh* solid = extrude->CapAndBody(Samples({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));
  ASSERT_EQ(solid->vertexCount(), 8 + 4 + 4);
  const std::vector<int> tris = solid->triangles();
  ASSERT_EQ(tris.size(), 18u + 6u + 6u);
  // The body's 8 vertices come first, so the top cap's indices are shifted by 8 and the bottom
  // cap's by 12. (1, 3, 0) becomes (9, 11, 8) on top and, with its last two swapped, (13, 12, 15)
  // below.
  EXPECT_EQ(Slice(tris, 18, 6), (std::vector<int>{9, 11, 8, 10, 11, 9})) << "top: the cap as built";
  EXPECT_EQ(Slice(tris, 24, 6), (std::vector<int>{13, 12, 15, 14, 13, 15}))
      << "bottom: flipped again";
  ExpectNear(solid->vertices()[9], {0, 1, 1}, "the top cap lies on the top ring");
}

TEST_F(Extrusions, MergesEveryBranchIntoLocalSpaceOnRequest) {
  data->DictBranches.Add(0, Line());
  data->DictBranches.Add(1, Samples({{5, 0, 0}, {5, 0, 1}}));
  Tarnwick::Branch lonely = Line();
  // Removes a node but keeps the three samples. Had this branch been drawn, it would have added 6
  // more vertices to the 10 expected.
  lonely.Nodes.pop_back();
  data->DictBranches.Add(2, std::move(lonely));
  // The samples are in world space, so an object at z -3 sees the start of the first wall at local
  // z 3.
  track->transform()->SetPosition({0, 0, -3});
  extrude->DrawMesh_Branches();
  Mesh* mesh = extrude->Mesh->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->subMeshCount(), 1);
  ASSERT_EQ(mesh->vertexCount(), 6 + 4) << "both walls, not the last one twice";
  ExpectNear(mesh->vertices()[0], {0, 0, 3}, "first wall, moved into the object's space");
  ExpectNear(mesh->vertices()[6], {5, 0, 3}, "second wall");
  EXPECT_EQ(mesh->normals().size(), 10u);
  EXPECT_EQ(mesh->tangents().size(), 10u);
}

TEST_F(Extrusions, TellsItsTypeAtCreationAndBuildsNothingWithNegativeRings) {
  std::vector<std::string> info, warnings;
  // Levels other than Warning land in `info`, so the exact comparison below would also catch an
  // unexpected error line.
  auto previous = engine::Log::SetSink([&](engine::LogLevel level, const std::string& m) {
    (level == engine::LogLevel::Warning ? warnings : info).push_back(m);
  });
  Extrude* second = track->AddComponent<Extrude>();
  EXPECT_EQ(info, (std::vector<std::string>{"spline mesh: Extrude"}));
  EXPECT_NE(second->BranchOutputMesh, nullptr);
  data->DictBranches.Add(0, Line());
  engine::Log::SetSink(previous);
  // Negative, and so many that the wall would take all the memory.
  for (int rings : {-1, 500'000'000}) {
    const std::vector<std::string> bad = WarningsOfBadValue(*extrude, &Extrude::Rings, 0, rings);
    EXPECT_EQ(extrude->Mesh->sharedMesh()->vertexCount(), 0) << rings;
    ASSERT_EQ(bad.size(), 1u) << rings;
    EXPECT_NE(bad[0].find("Rings"), std::string::npos) << bad[0];
  }
}

}  // namespace
