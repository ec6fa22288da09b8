// The spline component: resampling at start, continuous projection every frame, editor drawing.
#include "splines/Bendara.h"

#include "engine/core/Debug.h"
#include "tests/splines/SplineWorld.h"

namespace {

using engine::Color;
using engine::Gizmo;
using Tarnwick::Switch;

// Gizmos go into a list held by engine::Debug. Draw refills it from the component's editor hook,
// and Drawn picks one kind while keeping the drawing order, so the tests can index into the
// result.
class BendaraComponent : public SplineWorld {
 protected:
  std::vector<Gizmo> Drawn(Gizmo::Kind kind) {
    std::vector<Gizmo> out;
    for (const Gizmo& g : engine::Debug::Gizmos())
      if (g.kind == kind) out.push_back(g);
    return out;
  }
  void Draw() {
    // Some tests draw several times; without clearing, each count would include the gizmos of the
    // draws before it.
    engine::Debug::ClearGizmos();
    engine::Debug::SetGizmosEnabled(true);
    spline->OnDrawGizmosSelected();
  }
};

TEST_F(BendaraComponent, StartResamplesOnceAndIdlesWithoutContinuousProjection) {
  data->SplineSettings.Smoothness = 5;
  AddBranch(0, {MakeNode({0, 0, 0}), MakeNode({4, 0, 0})});
  EXPECT_TRUE(BranchAt(0).Vertices.empty());
  Step();
  EXPECT_EQ(BranchAt(0).Vertices.size(), 5u);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0], nullptr);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(updates.size(), 1u) << "no work per frame";
}

TEST_F(BendaraComponent, ContinuousProjectionResamplesEveryFrame) {
  data->Projection.ContinuosUpdate = Switch::On;
  AddBranch(0, {MakeNode({0, 0, 0}), MakeNode({4, 0, 0})});
  Step();  // start + first frame
  // Drops what start-up recorded, so the count below is one update for each of the three frames.
  updates.clear();
  for (int i = 0; i < 3; ++i) Step();
  ASSERT_EQ(updates.size(), 3u);
  for (auto* n : updates) EXPECT_EQ(n, nullptr);
}

TEST_F(BendaraComponent, EditorDrawingColoursBranchesBySpeedAndMarksJunctions) {
  data->SplineSettings.Smoothness = 3;
  NodePtr a = MakeNode({0, 0, 0}), j = MakeNode({4, 0, 0}), c = MakeNode({8, 0, 0});
  // With speed 0 here, the middle of the first branch's three vertices is halfway up to the
  // junction's speed.
  a->SharedNodeData->Speed = 0;
  AddBranch(0, {a, j});
  AddBranch(1, {j, c});
  AddBranch(2, {});
  data->Selections._BranchKey = 0;
  // No frame runs in this test, so the vertices to draw are sampled by hand.
  Sampler::UpdateAllBranches(*data);

  Draw();
  std::vector<Gizmo> lines = Drawn(Gizmo::Kind::Line);
  ASSERT_EQ(lines.size(), 4u) << "two lines per three-vertex branch, none for the empty one";
  // Selected branch, second vertex at half speed: red to green.
  EXPECT_EQ(lines[0].color, Color(0.5f, 0.5f, 0, 1));
  // Other branch at full speed: red to grey.
  EXPECT_EQ(lines[2].color, Color(0.5f, 0.5f, 0.5f, 1));
  std::vector<Gizmo> spheres = Drawn(Gizmo::Kind::Sphere);
  // Markers are drawn per branch: two nodes each for branches 0 and 1, so the junction appears
  // twice, at 1 and 2.
  ASSERT_EQ(spheres.size(), 4u);
  EXPECT_EQ(spheres[0].color, data->SplineSettings.SimpleNodeColor);
  EXPECT_EQ(spheres[1].color, data->SplineSettings.SharedNodeColor)
      << "junction at the end of branch 0";
  EXPECT_EQ(spheres[2].color, data->SplineSettings.SharedNodeColor);
  EXPECT_FLOAT_EQ(spheres[0].b.x, data->SplineSettings.NodeMarkersSize);

  data->SplineSettings.Helpers = Switch::On;
  data->Projection.ShowRays = Switch::On;
  Draw();
  // 4 branch lines, 2 helper lines at each of the 6 vertices, and one ray each for the plain nodes
  // a and c.
  EXPECT_EQ(Drawn(Gizmo::Kind::Line).size(), 4u + 2u * 6u + 2u)
      << "helpers per vertex, rays for plain nodes";

  data->SplineSettings.NodeMarkers = Switch::Off;
  Draw();
  EXPECT_TRUE(Drawn(Gizmo::Kind::Sphere).empty());
}

}  // namespace
