/*
 * Builds ribbons with PlaneMesh from hand-made branches and compares them with worked-out
 * vertices, triangles, UVs and normals. Some tests hand a branch straight to DrawMesh and inspect
 * the mesh it returns; others fill DictBranches, call DrawMesh_Branches and read the combined mesh
 * from the holder's filter. Options are set on the component before the build, because they take
 * effect during it. The last test needs no scene and runs PlanarUvs on a bare mesh.
 */
#include <gtest/gtest.h>

#include "spline_meshes/FacesSettings.h"
#include "spline_meshes/PlaneMesh.h"
#include "tests/engine/HeadlessWorld.h"

using namespace engine;
using Tarnwick::Branch;
using Tarnwick::PlaneMesh;
using Tarnwick::Switch;

namespace {
// A straight branch along +z: n samples one unit apart, tangent +z, normal +y.
Branch StraightBranch(int n, float scale = 1) {
  Branch b;
  for (int i = 0; i < n; ++i) {
    b.Vertices.push_back({0, 0, static_cast<float>(i)});
    b.Tangents.push_back({0, 0, 1});
    b.Normals.push_back({0, 1, 0});
    b.VerticesScale.push_back(scale);
    b.VerticesDistance.push_back(static_cast<float>(i));
  }
  // With samples one unit apart, n samples span n - 1 units: three samples give length 2, and
  // distances 0, 1, 2 become u 0, 0.5, 1.
  b.Length = static_cast<float>(n - 1);
  return b;
}

void ExpectVec(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class PlaneMeshes : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    GameObject* spline = Create("Track");
    bendara = spline->AddComponent<Tarnwick::Bendara>();
    plane = spline->AddComponent<PlaneMesh>();
    GameObject* holder = Create("MeshHolder");
    holder->transform()->SetParent(spline->transform());
    // DrawMesh_Branches delivers its result through these references, so they are wired by hand
    // before a test runs.
    plane->MeshHolder = holder;
    plane->Mesh = holder->AddComponent<MeshFilter>();
    plane->MeshRenderer = holder->AddComponent<MeshRenderer>();
  }
  Tarnwick::BendaraData& data() { return bendara->BendaraData; }
  Tarnwick::Bendara* bendara = nullptr;
  PlaneMesh* plane = nullptr;
};
}  // namespace

TEST_F(PlaneMeshes, RibbonOfThreeSamples) {
  auto mesh = plane->DrawMesh(StraightBranch(3));
  ASSERT_TRUE(mesh);
  const Vector3 expected[] = {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 1}, {1, 0, 1}, {-1, 0, 2}, {1, 0, 2}};
  ASSERT_EQ(mesh->vertexCount(), 6);
  for (int i = 0; i < 6; ++i) ExpectVec(mesh->vertices()[i], expected[i]);
  // Segment i gives (2i, 2i+2, 2i+1) and (2i+1, 2i+2, 2i+3); for i = 1 that is (2, 4, 3) and (3,
  // 4, 5).
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}));
  const Vector2 uv[] = {{0, 0}, {0, 1}, {0.5f, 0}, {0.5f, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(mesh->uv()[i].x, uv[i].x, 1e-6f) << i;
    EXPECT_NEAR(mesh->uv()[i].y, uv[i].y, 1e-6f) << i;
  }
  EXPECT_EQ(mesh->normals()[3], Vector3(0, 1, 0));
  EXPECT_EQ(mesh->tangents()[3], Vector4(0, 0, 1, 0));
  EXPECT_EQ(plane->j, 0);
}

TEST_F(PlaneMeshes, UvRotationTurnsEveryUvAboutTheOrigin) {
  plane->UVRotation = 90;
  auto mesh = plane->DrawMesh(StraightBranch(3));
  // A quarter turn takes (x, y) to (-y, x), so vertex 3 goes from (0.5, 1) to (-1, 0.5).
  EXPECT_NEAR(mesh->uv()[3].x, -1.0f, 1e-5f);
  EXPECT_NEAR(mesh->uv()[3].y, 0.5f, 1e-5f);
}

TEST_F(PlaneMeshes, ZeroScaleCollapsesOntoTheCentreLineAndShortBranchesGiveNothing) {
  auto mesh = plane->DrawMesh(StraightBranch(2, 0));
  ExpectVec(mesh->vertices()[0], {0, 0, 0});
  ExpectVec(mesh->vertices()[1], {0, 0, 0});
  EXPECT_EQ(plane->DrawMesh(StraightBranch(1)), nullptr);
}

TEST_F(PlaneMeshes, CombinesQualifyingBranchesInOrderIntoLocalSpace) {
  auto node = [] { return std::make_shared<Tarnwick::Node>(); };
  Branch a = StraightBranch(3), b = StraightBranch(2), lonely = StraightBranch(4);
  a.Nodes = {node(), node()};
  b.Nodes = {node(), node()};
  // The shift tells the two ribbons apart: the first vertex of b lies at x = 10 - 1 = 9.
  for (auto& v : b.Vertices) v.x += 10;
  lonely.Nodes = {node()};  // one node: skipped
  data().DictBranches.Add(0, a);
  data().DictBranches.Add(1, lonely);
  data().DictBranches.Add(2, b);
  plane->transform()->SetPosition({0, 5, 0});
  plane->DrawMesh_Branches();
  Mesh* mesh = plane->Mesh->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->subMeshCount(), 1);
  // Two vertices per sample: 3 * 2 + 2 * 2 = 10. The skipped branch would have added 8 more, and
  // would have moved b away from index 6.
  ASSERT_EQ(mesh->vertexCount(), 10);
  ExpectVec(mesh->vertices()[0], {-1, -5, 0});  // world samples moved into the track's space
  ExpectVec(mesh->vertices()[6], {9, -5, 0});
  EXPECT_EQ(mesh->triangles().size(), 18u);
}

TEST_F(PlaneMeshes, TwoSidedThenFlipped) {
  auto node = [] { return std::make_shared<Tarnwick::Node>(); };
  Branch a = StraightBranch(3);
  a.Nodes = {node(), node()};
  data().DictBranches.Add(0, a);
  plane->TwoSided = Switch::On;
  plane->DrawMesh_Branches();
  Mesh* two = plane->Mesh->sharedMesh();
  ASSERT_EQ(two->vertexCount(), 12);
  std::vector<int> tris = two->triangles();
  // Twelve front indices come first, then twelve for the back. The first front triangle shifted by
  // six vertices is (6, 8, 7), which reversed reads (6, 7, 8).
  ASSERT_EQ(tris.size(), 24u);
  // The back of (0, 2, 1) uses the copies with the winding reversed.
  EXPECT_EQ((std::vector<int>{tris[12], tris[13], tris[14]}), (std::vector<int>{6, 7, 8}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(two->normals()[6 + i], -two->normals()[i]);

  plane->FlipFaces = Switch::On;
  plane->DrawMesh_Branches();
  Mesh* flipped = plane->Mesh->sharedMesh();
  tris = flipped->triangles();
  // Flipping applies to both sides after doubling: front (0, 2, 1) becomes (0, 1, 2), and back (6,
  // 7, 8) becomes (6, 8, 7). Normals are negated too, so the back now points up.
  EXPECT_EQ((std::vector<int>{tris[0], tris[1], tris[2]}), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ((std::vector<int>{tris[12], tris[13], tris[14]}), (std::vector<int>{6, 8, 7}));
  EXPECT_EQ(flipped->normals()[0], Vector3(0, -1, 0));
  EXPECT_EQ(flipped->normals()[6], Vector3(0, 1, 0));
}

TEST(FacesSettingsTest, PlanarUvsProjectFromAbove) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 0, 2}, {0, 1, 4}});
  // The 9s are placeholders that no projected UV can equal here, so an unwritten entry would fail.
  m.SetUVs({{9, 9}, {9, 9}, {9, 9}});
  m.RecalculateBounds();
  PlaneMesh::PlanarUvs(m);
  EXPECT_EQ(m.uv()[0], Vector2(0, 1));  // all x equal: u 0; smallest z: v 1
  // z = 2 lies halfway through the range 0 to 4, so v = 1 - 2 / 4 = 0.5.
  EXPECT_EQ(m.uv()[1], Vector2(0, 0.5f));
  EXPECT_EQ(m.uv()[2], Vector2(0, 0));
}
