// The spline meshes demo scene as the game opens it: the meshes built when it starts, a node
// dragged with the mouse or a finger rebuilding the tube as it moves, and the sliders rebuilding
// the meshes at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SplineMeshesController.h"
#include "SplineNodeDragger.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "splines/BendaraAPI.h"
#include "splines/SplineComponents.h"
#include "tests/engine/ui_gallery/GalleryWorld.h"

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// Opens the demo scene for each test and offers lookups that go through the demo every time,
// because a rebuild can replace the objects behind them.
class SplineMeshesScene : public gallery_test::GalleryWorld {
 protected:
  void SetUp() override {
    GalleryWorld::SetUp();
    // What the game registers besides the engine types.
    Tarnwick::RegisterSplineComponents();
    RegisterGameComponents();
    // The size given here is the screen in pixels, the unit in which OnScreen and the drags below
    // work.
    ASSERT_EQ(OpenScene("scenes/SplineMeshes.json", {1280, 720}), "");
    demo = engine::FindObjectOfType<SplineMeshesController>();
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(demo->tube);
    // The tests use indexes 0 and 1 without checking: 0 is the oval, 1 the star.
    ASSERT_EQ(demo->extrusions.size(), 2u);
  }
  // Don't hold this pointer across a rebuild: a change to the tube installs a new mesh.
  Mesh* TubeMesh() const { return demo->tube->Mesh->sharedMesh(); }
  Mesh* ExtrusionMesh(int i) const {
    return demo->extrusions[static_cast<size_t>(i)]->Mesh->sharedMesh();
  }
  // The tube's first node: the open end of the stem.
  Tarnwick::NodePtr StemEnd() const {
    return demo->tube->BendaraData()->DictBranches.at(0).Nodes.front();
  }
  // Drops the depth, leaving a pixel position that can be handed to Drag.
  Vector2 OnScreen(Vector3 world) const {
    const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A control's slider object has the suffix and its label has the bare name: "Radius Slider"
  // beside "Radius".
  engine::Slider* SliderNamed(const std::string& name) {
    return Find<engine::Slider>(name + " Slider");
  }

  SplineMeshesController* demo = nullptr;
};

TEST_F(SplineMeshesScene, BuildsEveryMeshWhenItStarts) {
  ASSERT_NE(TubeMesh(), nullptr);
  EXPECT_GT(TubeMesh()->vertexCount(), 0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(ExtrusionMesh(i), nullptr) << i;
    EXPECT_GT(ExtrusionMesh(i)->triangles().size(), 0u) << i;
  }
  // The forked network: three branches meeting at one node.
  const auto& branches = demo->tube->BendaraData()->DictBranches;
  ASSERT_EQ(branches.Count(), 3);
  // The stem, branch 0, ends at the node where branches 1 and 2 begin.
  EXPECT_TRUE(Tarnwick::SameNode(branches.at(0).Nodes.back(), branches.at(1).Nodes.front()));
  EXPECT_TRUE(Tarnwick::SameNode(branches.at(0).Nodes.back(), branches.at(2).Nodes.front()));
}

TEST_F(SplineMeshesScene, DraggingANodeRebuildsTheTubeAsItMoves) {
  // Both passes use the same scene, so the finger starts from where the mouse left the node; the
  // start is therefore read again inside the loop.
  for (bool finger : {false, true}) {
    const Vector3 before = StemEnd()->Point->position();
    const Vector2 from = OnScreen(before);
    const Vector2 to = from + Vector2{120, 40};
    // Every frame of the drag: where the tube's first ring is centred.
    std::vector<Vector3> ringCentres;
    const engine::Transform* pipes = demo->tube->transform();
    // Samples the tube once a frame while Drag steps the runtime. The vector's address serves as
    // the key for removing the hook, and the lambda refers to locals of this pass, so the hook
    // must be gone before the pass ends.
    engine::Runtime::Instance().AddHook(engine::Runtime::Phase::LateUpdate, &ringCentres, [&] {
      const Mesh* m = TubeMesh();
      // A ring repeats its first vertex at the end to close the tube. The average leaves that copy
      // out, as it would pull the centre to one side: with 6 segments, 6 of the 7 vertices count.
      const int ring = demo->tube->Segments + 1;
      Vector3 sum;
      for (int j = 0; j < ring - 1; ++j) sum += m->vertices()[static_cast<size_t>(j)];
      // Mesh vertices are local to the tube's object, while the node's position compared below is
      // in world space.
      ringCentres.push_back(pipes->TransformPoint(sum / static_cast<float>(ring - 1)));
    });
    Drag(from, to, 8, finger);
    engine::Runtime::Instance().RemoveHook(engine::Runtime::Phase::LateUpdate, &ringCentres);

    const Vector3 after = StemEnd()->Point->position();
    const char* how = finger ? "finger" : "mouse";
    EXPECT_GT(Vector3::Distance(before, after), 0.5f) << how;
    EXPECT_NEAR(after.y, before.y, 1e-4f) << how << ": the node stays on its plane";
    const Vector2 landed = OnScreen(after);
    EXPECT_NEAR(landed.x, to.x, 2.0f) << how;
    EXPECT_NEAR(landed.y, to.y, 2.0f) << how;
    // The tube followed step by step, not only at the end.
    int moves = 0;
    // Counts the frames in which the ring really moved. A tube rebuilt only on release would score
    // 1; the 8-step drag has to score at least 6, which leaves room for steps that bring no
    // movement.
    for (size_t i = 1; i < ringCentres.size(); ++i)
      moves += Vector3::Distance(ringCentres[i], ringCentres[i - 1]) > 1e-4f ? 1 : 0;
    EXPECT_GE(moves, 6) << how;
    // The last sample has to sit on the node, so the mesh may not lag behind it when the drag is
    // over.
    EXPECT_NEAR(Vector3::Distance(ringCentres.back(), after), 0.0f, 1e-3f) << how;
    EXPECT_FALSE(engine::FindObjectOfType<SplineNodeDragger>()->dragging()) << how << ": released";
  }
}

TEST_F(SplineMeshesScene, TheOverlayShowsAHandleOnEveryNode) {
  auto* dragger = engine::FindObjectOfType<SplineNodeDragger>();
  // Picks the handles out of all gizmos by shape and radius, so a wire sphere of another size
  // isn't counted. It reads the current list on each call, which is why a frame is stepped after
  // the overlay is switched.
  auto handles = [&] {
    std::vector<engine::Gizmo> out;
    for (const engine::Gizmo& g : engine::Debug::Gizmos())
      if (g.kind == engine::Gizmo::Kind::WireSphere && g.b.x == dragger->handleRadius)
        out.push_back(g);
    return out;
  };
  engine::Debug::SetGizmosEnabled(false);
  Step();
  EXPECT_TRUE(handles().empty()) << "no overlay, no handles";
  engine::Debug::SetGizmosEnabled(true);
  Step();
  // The Y's seven nodes (its junction once), the oval's four and the star's ten.
  ASSERT_EQ(handles().size(), 7u + 4u + 10u);
  // While a node is held its handle takes the held colour.
  int held = 0;
  // The node has been let go by the time Drag returns, so the count is taken during the drag and
  // its peak kept. A final value of 1 means that some frame had a held handle and none had two.
  engine::Runtime::Instance().AddHook(engine::Runtime::Phase::LateUpdate, &held, [&] {
    int now = 0;
    for (const engine::Gizmo& g : handles()) now += g.color == dragger->heldColor ? 1 : 0;
    held = std::max(held, now);
  });
  const Vector2 at = OnScreen(StemEnd()->Point->position());
  Drag(at, at + Vector2{30, 0}, 3);
  engine::Runtime::Instance().RemoveHook(engine::Runtime::Phase::LateUpdate, &held);
  EXPECT_EQ(held, 1);
  // The switch is static, so it is put back off rather than left on for whatever runs next.
  engine::Debug::SetGizmosEnabled(false);
}

// The node lies exactly where the slider is pressed, so both could take the drag and only the
// slider may.
TEST_F(SplineMeshesScene, APressOnTheControlsMovesNoNode) {
  // Put the stem's end right under the radius slider's track on screen, then drag along it.
  engine::Slider* radius = SliderNamed("Radius");
  const float value = radius->value();
  const engine::Rect r = ScreenRect(radius->gameObject());
  const Vector2 press{r.xMin() + 20, r.center().y};
  const engine::Ray ray = engine::Camera::main()->ScreenPointToRay({press.x, press.y, 0});
  const float y = StemEnd()->Point->position().y;
  // Follows the ray down to the node's own height: the distance is the height difference divided
  // by the ray's y direction. From height 10 with a direction of -0.5, height 0 is 20 units along.
  const Vector3 under = ray.GetPoint((y - ray.origin.y) / ray.direction.y);
  Tarnwick::BendaraAPI::Node_Set_Position(*demo->tube->BendaraData(), StemEnd(), under,
                                          Tarnwick::SpaceType::World, true);
  // Without this the test could pass merely because no node was near enough to grab.
  ASSERT_LT((OnScreen(StemEnd()->Point->position()) - press).magnitude(), 1.0f);

  Drag(press, {r.xMax() - 4, r.center().y}, 6);
  EXPECT_LT(Vector3::Distance(StemEnd()->Point->position(), under), 1e-4f) << "the node stayed";
  // Needed beside the check above, since a drag that reached nothing would leave the node in place
  // too.
  EXPECT_GT(radius->value(), value) << "the slider took the drag";
}

// No frame is stepped between setting a slider and checking its label and mesh. The settings add
// up from case to case, and the checks after the loop rely on the values left behind.
TEST_F(SplineMeshesScene, SlidersRebuildAtOnce) {
  const int samples =
      static_cast<int>(demo->tube->BendaraData()->DictBranches.at(0).Vertices.size());
  struct Case {
    const char* slider;
    float value;
    const char* label;
  } cases[] = {
      {"Segments", 6, "Segments 6"},
      {"Radius", 0.5f, "Radius 0.50"},
      {"Height", 2, "Height 2.00"},
      {"Rings", 5, "Rings 5"},
      {"Curve power", -1, "Curve power -1.00"},
  };
  for (const Case& c : cases) {
    // Kept only to compare addresses; once the tube is rebuilt the old mesh may be gone, so it
    // must not be read through this pointer.
    const Mesh* tubeBefore = TubeMesh();
    // The walls are compared by content, so their vertices are copied before the slider moves.
    const std::vector<Vector3> wallsBefore[] = {ExtrusionMesh(0)->vertices(),
                                                ExtrusionMesh(1)->vertices()};
    engine::Slider* s = SliderNamed(c.slider);
    ASSERT_NE(s, nullptr) << c.slider;
    s->SetValue(c.value);
    EXPECT_EQ(Find<engine::Text>(c.slider)->text(), c.label);
    // Segments and Radius shape the tube; the other three sliders shape the extrusions.
    const bool tubeSlider =
        std::string(c.slider) == "Segments" || std::string(c.slider) == "Radius";
    if (tubeSlider)
      EXPECT_NE(TubeMesh(), tubeBefore) << c.slider << ": a new tube mesh";
    else
      EXPECT_NE(ExtrusionMesh(1)->vertices(), wallsBefore[1]) << c.slider << ": the star changed";
  }
  EXPECT_EQ(TubeMesh()->vertexCount() % 7, 0) << "six segments: rings of seven";
  // The tube needs at least one ring for each sample of the stem, and its other branches add more.
  // A stem of 20 samples would need 140 vertices or more.
  EXPECT_EQ(TubeMesh()->vertices().size() / 7 >= static_cast<size_t>(samples), true);
  // These normals are not of unit length: the expected 0.5 equals the radius set by the slider
  // above.
  EXPECT_NEAR(TubeMesh()->normals()[0].magnitude(), 0.5f, 1e-4f);
  EXPECT_EQ(demo->extrusions[1]->Rings, 5);
}

}  // namespace
