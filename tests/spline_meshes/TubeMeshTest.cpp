/*
 * Drives TubeMesh over hand-sampled branches and over one made by the spline library. Most tests
 * put branches into DictBranches, call DrawMesh_Branches and read the result from the holder's
 * mesh filter; when the library resamples through UpdateAllBranches, an enabled tube rebuilds
 * without a direct call. The expected numbers rest on the component's default radius of 0.2 and
 * four segments, which apply wherever a test doesn't set its own. Meshes are stored in the track's
 * local space, although branch samples are in world space.
 */
#include "spline_meshes/TubeMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "splines/SplineCreationClass.h"
#include "tests/spline_meshes/SplineMeshWorld.h"

using engine::Mesh;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Tarnwick::Switch;
using Tarnwick::TubeMesh;

namespace {

class TubeMeshes : public SplineMeshWorld {
 protected:
  void SetUp() override {
    SplineMeshWorld::SetUp();
    tube = AddMesh<TubeMesh>();
  }
  // Two samples one unit apart along +z, tangent +z, normal +y.
  static Tarnwick::Branch Straight() { return Samples({{0, 0, 0}, {0, 0, 1}}); }
  // Null until the first build. Tests ask again after a rebuild instead of relying on an earlier
  // pointer.
  Mesh* Built() { return tube->Mesh->sharedMesh(); }
  TubeMesh* tube = nullptr;
};

TEST_F(TubeMeshes, FourSegmentRingsAroundTwoSamples) {
  data->DictBranches.Add(0, Straight());
  tube->DrawMesh_Branches();
  Mesh* mesh = Built();
  ASSERT_NE(mesh, nullptr);
  // A ring of four segments has five vertices: the last repeats the place of the first so that u
  // can reach 1 there instead of jumping back to 0. Two rings make 10 vertices, and four quads of
  // six indices make 24.
  ASSERT_EQ(mesh->vertexCount(), 10);
  const std::vector<int> tris = mesh->triangles();
  ASSERT_EQ(tris.size(), 24u);
  // The quad between vertices 0 and 1 of ring 0 and their partners 5 and 6 in ring 1.
  EXPECT_EQ(std::vector<int>(tris.begin(), tris.begin() + 6), (std::vector<int>{1, 5, 0, 1, 6, 5}));
  const Vector3 ring[] = {{0.2f, 0, 0}, {0, 0.2f, 0}, {-0.2f, 0, 0}, {0, -0.2f, 0}, {0.2f, 0, 0}};
  const float u[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 5; ++j) {
      // k picks the ring and j the place round it: k = 1, j = 2 is vertex 7, at (-0.2, 0, 1) with
      // UV (0.5, 1).
      const int o = 5 * k + j;
      const std::string at = "vertex " + std::to_string(o);
      ExpectNear(mesh->vertices()[o], ring[j] + Vector3{0, 0, static_cast<float>(k)}, at);
      // Normals point out of the centre line and keep the radius as their length.
      ExpectNear(mesh->normals()[o], ring[j], at);
      ExpectNear(mesh->uv()[o], {u[j], static_cast<float>(k)}, at);
      EXPECT_EQ(mesh->tangents()[o], engine::Vector4(0, 0, 1, 0)) << at;
    }
  EXPECT_EQ(mesh->subMeshCount(), 1);
}

// What the sample scale, the object's pose and the UV rotation do to vertex 6 (ring 1, one
// quarter round: world (0, 0.2, 1) in the plain case).
TEST_F(TubeMeshes, ScalePoseAndUvRotation) {
  // One row changes one input and lists what vertex 6 should then hold. Position, normal and
  // tangent are in the object's local space.
  struct Case {
    const char* what;
    float scale1;  // scale of sample 1
    Vector3 objectPosition;
    float objectYaw;  // degrees about y
    float uvRotation;
    Vector3 position, normal, tangent;
    Vector2 uv;
  } cases[] = {
      {"plain", 1, {}, 0, 0, {0, 0.2f, 1}, {0, 0.2f, 0}, {0, 0, 1}, {0.25f, 1}},
      {"scale 2 doubles radius and normal",
       2,
       {},
       0,
       0,
       {0, 0.4f, 1},
       {0, 0.4f, 0},
       {0, 0, 1},
       {0.25f, 1}},
      {"object at (5, 0, 0): same world tube",
       1,
       {5, 0, 0},
       0,
       0,
       {-5, 0.2f, 1},
       {0, 0.2f, 0},
       {0, 0, 1},
       {0.25f, 1}},
      {"object turned: local directions",
       1,
       {},
       90,
       0,
       {-1, 0.2f, 0},
       {0, 0.2f, 0},
       {-1, 0, 0},
       {0.25f, 1}},
      {"UV rotation 180", 1, {}, 0, 180, {0, 0.2f, 1}, {0, 0.2f, 0}, {0, 0, 1}, {-0.25f, -1}},
  };
  for (const Case& c : cases) {
    // Key 0 is used again in every round, so the previous branch has to go first. The pose and UV
    // rotation are also set each time, or one row would leak into the next.
    data->DictBranches.Clear();
    Tarnwick::Branch b = Straight();
    // Vertex 6 belongs to the ring of sample 1, so scale 2 takes its radius from 0.2 to 0.4 while
    // ring 0 keeps its size.
    b.VerticesScale[1] = c.scale1;
    data->DictBranches.Add(0, std::move(b));
    track->transform()->SetPosition(c.objectPosition);
    // A yaw of 90 turns local +z onto world +x, which makes world +z local -x. The world point (0,
    // 0.2, 1) is therefore stored as (-1, 0.2, 0).
    track->transform()->SetRotation(Quaternion::Euler(0, c.objectYaw, 0));
    tube->UVRotation = c.uvRotation;
    tube->DrawMesh_Branches();
    Mesh* mesh = Built();
    ASSERT_EQ(mesh->vertexCount(), 10) << c.what;
    ExpectNear(mesh->vertices()[6], c.position, c.what);
    ExpectNear(mesh->normals()[6], c.normal, c.what);
    const engine::Vector4 t = mesh->tangents()[6];
    ExpectNear({t.x, t.y, t.z}, c.tangent, c.what);
    ExpectNear(mesh->uv()[6], c.uv, c.what);
  }
}

TEST_F(TubeMeshes, MergesQualifyingBranchesInOrderThenTwoSidedThenFlipped) {
  Tarnwick::Branch lonely = Samples({{9, 9, 9}, {9, 9, 8}});
  lonely.Nodes.pop_back();  // one node: no tube
  // The keys go in as 3, 1, 2 to show that tubes are merged in order of insertion, not of key: the
  // three-sample tube comes first although its key is the highest.
  data->DictBranches.Add(3, Samples({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}));
  data->DictBranches.Add(1, std::move(lonely));
  data->DictBranches.Add(2, Samples({{4, 0, 0}, {4, 0, 1}}));
  tube->DrawMesh_Branches();
  Mesh* mesh = Built();
  ASSERT_EQ(mesh->subMeshCount(), 1);
  ASSERT_EQ(mesh->vertexCount(), 15 + 10);
  // Two segments of four quads give 2 * 4 * 6 = 48 indices, and the single segment of the second
  // tube gives 24.
  EXPECT_EQ(mesh->triangles().size(), 48u + 24u);
  ExpectNear(mesh->vertices()[15], {4.2f, 0, 0}, "first vertex of the second tube");
  EXPECT_EQ(mesh->triangles()[48], 15 + 1);  // the second tube's indices follow its vertices

  tube->TwoSided = Switch::On;
  tube->FlipFaces = Switch::On;
  tube->DrawMesh_Branches();
  mesh = Built();
  ASSERT_EQ(mesh->vertexCount(), 50);
  const std::vector<int> tris = mesh->triangles();
  // Two-sided first (back of (1, 5, 0) is (26, 25, 30)), then every triangle reversed.
  EXPECT_EQ(std::vector<int>(tris.begin(), tris.begin() + 3), (std::vector<int>{1, 0, 5}));
  // The back starts after the 48 + 24 = 72 front indices, and its vertices after the 25 front
  // ones.
  EXPECT_EQ(std::vector<int>(tris.begin() + 72, tris.begin() + 75), (std::vector<int>{26, 30, 25}));
  ExpectNear(mesh->normals()[0], {-0.2f, 0, 0}, "front normal negated");
  ExpectNear(mesh->normals()[25], {0.2f, 0, 0}, "back normal negated twice");
}

TEST_F(TubeMeshes, FollowsResamplingOnlyWhileEnabledAndGoesWithItsHolder) {
  EXPECT_EQ(Built(), nullptr) << "nothing is built at creation or on enabling";
  // Through the spline library: a real branch of two nodes.
  const int key = Tarnwick::BendaraAPI::Branch_Create(*data);
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 4}})
    Tarnwick::BendaraAPI::Branch_Add_Node_End(
        *data, key, Tarnwick::BendaraAPI::Node_Create(*data, p, Tarnwick::SpaceType::World));
  // Samples the branch and, by the same call, makes the enabled tube build; the test never calls
  // DrawMesh_Branches itself.
  Tarnwick::SplineCreationClass::UpdateAllBranches(*data);
  ASSERT_NE(Built(), nullptr);
  const int samples = static_cast<int>(data->DictBranches.at(key).Vertices.size());
  EXPECT_EQ(Built()->vertexCount(), samples * 5);

  tube->SetEnabled(false);
  // Changed while disabled, so the radius found in the mesh tells whether a rebuild took place.
  // The first sample is at the origin, which makes the length of vertex 0 equal to the radius.
  tube->Radius = 1;
  Tarnwick::SplineCreationClass::UpdateAllBranches(*data);
  EXPECT_NEAR(Built()->vertices()[0].magnitude(), 0.2f, 1e-5f) << "not rebuilt while disabled";
  tube->SetEnabled(true);
  Tarnwick::SplineCreationClass::UpdateAllBranches(*data);
  EXPECT_NEAR(Built()->vertices()[0].magnitude(), 1.0f, 1e-5f) << "rebuilt once enabled again";

  // Taken before the component is destroyed, because tube must not be read afterwards. The
  // reference tests false once its object is gone.
  engine::Ref<engine::GameObject> holder = tube->MeshHolder;
  engine::Object::Destroy(tube);
  Step();
  Step();
  EXPECT_FALSE(holder) << "the holder goes with the component";
  Tarnwick::SplineCreationClass::UpdateAllBranches(*data);  // no listener left behind
}

TEST_F(TubeMeshes, TooFewSegmentsBuildNothingAndSayItOnce) {
  data->DictBranches.Add(0, Straight());
  // A billion segments on two samples: far more than memory holds.
  for (int segments : {0, -3, 1'000'000'000}) {
    // A good build with 4 segments is followed by two builds with the bad count, yet one warning
    // is expected: the same bad value isn't reported twice in a row. A billion segments on one
    // stretch would take 6,000,000,000 indices, beyond the range of a 32-bit int.
    const std::vector<std::string> warnings =
        WarningsOfBadValue(*tube, &TubeMesh::Segments, 4, segments);
    // The mesh is emptied, not left as it was, so the tube of the preceding good build doesn't
    // linger on screen.
    EXPECT_EQ(Built()->vertexCount(), 0) << segments;
    EXPECT_TRUE(Built()->triangles().empty()) << segments;
    ASSERT_EQ(warnings.size(), 1u) << segments;
    EXPECT_NE(warnings[0].find("Segments"), std::string::npos) << warnings[0];
    if (segments < 1) {
      EXPECT_EQ(tube->DrawMesh(data->DictBranches.at(0)), nullptr);
    }
  }
}

}  // namespace
