// Template layouts: copy counts, the straight base layout, the rigid layout on the branch frame,
// mirror copies, the per-copy transform and the saved random weights.
#include <gtest/gtest.h>

#include "tests/spline_meshes/DeformWorld.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Tarnwick::DeformedMesh;
using Tarnwick::MirrorAxes;

class TemplateLayouts : public DeformWorld {
 protected:
  // A straight branch along +z of the given length, sampled every unit (and at the end).
  void StraightBranch(float length, float scale = 1) {
    std::vector<Vector3> points;
    for (float z = 0; z < length; z += 1) points.push_back({0, 0, z});
    points.push_back({0, 0, length});
    SetBranch(0, points, {}, {}, std::vector<float>(points.size(), scale));
  }
  std::shared_ptr<TemplateMesh> Setup(int tiling, float spacing, float placement = 0) {
    auto t = std::make_shared<TemplateMesh>();
    t->Template = MakeTemplate("Rail");
    t->Tiling = tiling;
    t->Spacing = spacing;
    t->Placement = placement;
    return t;
  }
  // The first vertex of every copy (the template's origin) in layout order.
  static std::vector<Vector3> Origins(const engine::Mesh& m) {
    std::vector<Vector3> out;
    for (size_t i = 0; i < m.vertices().size(); i += 3) out.push_back(m.vertices()[i]);
    return out;
  }
};

TEST_F(TemplateLayouts, CopyCountFitsTheBranch) {
  struct Row {
    float length;
    int tiling;
    int copies;
    const char* why;
  };
  const Row rows[] = {{10, 3, 3, "tiling below what fits"},
                      {1.5f, 3, 2, "trunc(1.5) + 1 fit"},
                      {0, 3, 1, "an empty branch still holds one"},
                      {10, -2, 0, "negative tiling"}};
  for (const Row& r : rows) {
    StraightBranch(r.length);
    auto t = Setup(r.tiling, 1, 0.5f);
    Deformer().Update_Template_BaseMesh_Deformation(*t, 0);
    EXPECT_EQ(t->LayerCombineInstances.size(), static_cast<size_t>(r.copies)) << r.why;
    EXPECT_EQ(t->BaseMeshData.Vertices.size(), static_cast<size_t>(3 * r.copies)) << r.why;
    const auto origins = Origins(*t->Template_DeformedMesh);
    for (size_t c = 0; c < origins.size(); ++c)
      ExpectNear(origins[c], {0, 0, 0.5f + c}, 1e-6f, r.why);
  }
}

TEST_F(TemplateLayouts, MirrorDoublesTheCopiesAcrossThePlacementPlane) {
  StraightBranch(10);
  auto t = Setup(2, 3, 1);
  t->Offset = {2, 0, 0};
  t->_MirrorAxis = MirrorAxes::X;
  Deformer().Update_Template_BaseMesh_Deformation(*t, 0);
  const auto& v = t->BaseMeshData.Vertices;
  ASSERT_EQ(v.size(), 12u);
  // Each copy is followed by its image across x = 0 through its own placement point.
  ExpectNear(v[0], {2, 0, 1}, 1e-6f, "copy 0");
  ExpectNear(v[1], {3, 0, 1}, 1e-6f, "copy 0");
  ExpectNear(v[3], {-2, 0, 1}, 1e-6f, "mirror of copy 0");
  ExpectNear(v[4], {-3, 0, 1}, 1e-6f, "mirror of copy 0");
  ExpectNear(v[9], {-2, 0, 4}, 1e-6f, "mirror of copy 1");
  // The mirror image keeps facing outwards: its triangle runs the other way round.
  const auto tris = t->Template_DeformedMesh->GetTriangles(0);
  EXPECT_EQ(std::vector<int>(tris.begin(), tris.begin() + 6), (std::vector<int>{0, 1, 2, 3, 5, 4}));

  // In the rigid layout the mirror plane is the branch frame's y-z plane at the copy.
  SetBranch(0, {{0, 0, 0}, {10, 0, 0}}, {},
            {Quaternion::AngleAxis(90, {0, 1, 0}), Quaternion::AngleAxis(90, {0, 1, 0})});
  t->_DeformationType = Tarnwick::DeformationType::Alignement;
  const auto& r = Deformer().Update_TemplateMesh_Alignement(*t, 0)->vertices();
  ASSERT_EQ(r.size(), 12u);
  ExpectNear(r[0], {1, 0, -2}, 1e-5f, "rigid copy 0");
  ExpectNear(r[3], {1, 0, 2}, 1e-5f, "rigid mirror of copy 0");
}

TEST_F(TemplateLayouts, RandomRotationIsDrawnOnceAndKept) {
  StraightBranch(10);
  auto t = Setup(1, 1);
  t->RandomRotation = true;
  t->RRotation = {0, 90, 0};
  t->RandomWeights = {{0.5f, 0, 0}};
  t->OffsetRandomWeights = {{0, 0, 0}};
  for (int build = 0; build < 2; ++build) {
    Deformer().Update_Template_BaseMesh_Deformation(*t, 0);
    // (1, 0, 0) turned 45 degrees about y.
    ExpectNear(t->BaseMeshData.Vertices[1], {0.70710678f, 0, -0.70710678f}, 1e-6f,
               "build " + std::to_string(build));
  }
}

TEST_F(TemplateLayouts, WeightsFollowTheTilingWithoutRedrawing) {
  TemplateMesh t;
  t.Tiling = 5;
  DeformedMesh::Randomization(t);
  ASSERT_EQ(t.RandomWeights.size(), 5u);
  ASSERT_EQ(t.OffsetRandomWeights.size(), 5u);
  const auto first = t.RandomWeights, firstOffsets = t.OffsetRandomWeights;
  for (const Vector3& w : first) {
    EXPECT_GE(w.x, 0);
    EXPECT_LE(w.x, 1);
  }
  t.Tiling = 2;
  DeformedMesh::Randomization(t);
  EXPECT_EQ(t.RandomWeights, std::vector<Vector3>(first.begin(), first.begin() + 2));
  EXPECT_EQ(t.OffsetRandomWeights,
            std::vector<Vector3>(firstOffsets.begin(), firstOffsets.begin() + 2));
  t.Tiling = 4;
  DeformedMesh::Randomization(t);
  ASSERT_EQ(t.RandomWeights.size(), 4u);
  EXPECT_EQ(t.RandomWeights[1], first[1]);
  EXPECT_NE(t.RandomWeights[2], first[2]) << "new copies draw new weights";
}

TEST_F(TemplateLayouts, CopiesStartFromUnitScaleWhateverTheTemplateCarries) {
  StraightBranch(10);
  auto t = Setup(1, 1);
  t->Template->transform()->SetLocalScale({2, 2, 2});
  Deformer().Update_Template_BaseMesh_Deformation(*t, 0);
  ExpectNear(t->BaseMeshData.Vertices[1], {1, 0, 0}, 1e-6f, "unit scale");
  t->Scale = {3, 1, 1};
  Deformer().Update_Template_BaseMesh_Deformation(*t, 0);
  ExpectNear(t->BaseMeshData.Vertices[1], {3, 0, 0}, 1e-6f, "the setup's scale alone");
}

TEST_F(TemplateLayouts, RigidCopiesFollowTheBranchFrameAndScale) {
  // Along +x: the frame turns +z onto +x, so the copy's x axis points along -z.
  const Quaternion alongX = Quaternion::AngleAxis(90, {0, 1, 0});
  SetBranch(0, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, {}, {alongX, alongX, alongX}, {1, 2, 2});
  auto t = Setup(2, 5);
  t->Offset = {0, 1, 0};
  const auto& v = Deformer().Update_TemplateMesh_Alignement(*t, 0)->vertices();
  ASSERT_EQ(v.size(), 6u);
  ExpectNear(v[0], {0, 1, 0}, 1e-5f, "copy 0 on scale 1");
  ExpectNear(v[1], {0, 1, -1}, 1e-5f, "copy 0 on scale 1");
  // Copy 1 at distance 5 is on the segment starting at sample 1, of scale 2: size and offset
  // double.
  ExpectNear(v[3], {5, 2, 0}, 1e-5f, "copy 1 offset doubled");
  ExpectNear(v[4], {5, 2, -2}, 1e-5f, "copy 1 size doubled");
}

TEST_F(TemplateLayouts, LockRotKeepsOnlyTheHeading) {
  const Quaternion tilted = Quaternion::Euler(30, 90, 0);
  SetBranch(0, {{0, 0, 0}, {10, 0, 0}}, {}, {tilted, tilted});
  auto t = Setup(1, 1);
  t->LockRot = Tarnwick::Switch::On;
  const auto& v = Deformer().Update_TemplateMesh_Alignement(*t, 0)->vertices();
  ExpectNear(v[2], {0, 1, 0}, 1e-5f, "the copy's up stays up");
  ExpectNear(v[1], {0, 0, -1}, 1e-5f, "but it still heads along the branch");
}

TEST_F(TemplateLayouts, ASetupWithoutTemplateKeepsItsMesh) {
  StraightBranch(10);
  auto t = Setup(3, 1);
  Deformer().Update_TemplateMesh_Alignement(*t, 0);
  const size_t before = t->Template_DeformedMesh->vertices().size();
  t->Template = nullptr;
  EXPECT_EQ(Deformer().Update_TemplateMesh_Alignement(*t, 0)->vertices().size(), before);
}

}  // namespace
