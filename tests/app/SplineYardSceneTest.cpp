// The followers and trains demo scene as the game opens it: what moves by itself, the up key
// (on the keyboard or the on-screen key under a finger) driving the train and walking the
// character onto the gate path, and the panel's controls acting on the ground's followers.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "game/GameComponents.h"
#include "splines/SimpleFollowersClass.h"
#include "splines/SplineComponents.h"
#include "splines/TrainFollowerClass.h"
#include "splines/samples/JumpToSpline.h"
#include "splines/samples/SplineSampleComponents.h"
#include "tests/engine/ui_gallery/GalleryWorld.h"

namespace {

using gallery_test::Rect;
using gallery_test::Vector2;

class SplineYardScene : public gallery_test::GalleryWorld {
 protected:
  void SetUp() override {
    GalleryWorld::SetUp();
    // What the game registers besides the engine types.
    Tarnwick::RegisterSplineComponents();
    Tarnwick::RegisterSplineSampleComponents();
    RegisterGameComponents();
    ASSERT_EQ(OpenScene("scenes/SplineYard.json", {1280, 720}), "");
    ground = Find<Tarnwick::SimpleFollowersClass>("Ground Spline");
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->Followers.size(), 2u);
    train = engine::FindObjectOfType<Tarnwick::TrainFollowerClass>();
    ASSERT_NE(train, nullptr) << "the network's train is made at start";
  }
  float TrainHead() const { return train->Train->Wagons.back().Distance; }

  Tarnwick::SimpleFollowersClass* ground = nullptr;
  Tarnwick::TrainFollowerClass* train = nullptr;
};

TEST_F(SplineYardScene, FollowersMoveByThemselvesAndTheScoutStopsAtTheObstacleWithTheLampLit) {
  engine::GameObject* lamp = Find("Lamp Light");
  ASSERT_NE(lamp, nullptr);
  EXPECT_FALSE(lamp->activeSelf());
  const engine::Vector3 ovalStart = Find("Oval Rider")->transform()->position();
  const float trainStart = TrainHead();
  StepFor(15);
  const Tarnwick::Follower& scout = *ground->Followers[0];
  EXPECT_TRUE(scout.GroundDetected);
  EXPECT_TRUE(scout.ObstacleDetected);
  EXPECT_TRUE(lamp->activeSelf()) << "the scout's IDLE event lit the lamp";
  EXPECT_GT(ground->Followers[1]->Distance, 0) << "the runner runs";
  EXPECT_GT(engine::Vector3::Distance(Find("Oval Rider")->transform()->position(), ovalStart), 1);
  EXPECT_EQ(TrainHead(), trainStart) << "the keyboard train waits for its keys";
}

TEST_F(SplineYardScene, TheOnScreenUpKeyDrivesTheTrainAndTheCharacterWalksIntoTheGate) {
  auto* walker = engine::FindObjectOfType<Tarnwick::JumpToSpline>();
  ASSERT_NE(walker, nullptr);
  const float start = TrainHead();
  const Vector2 up = CentreOf("Up");
  Drag(up, up, 180, /*finger=*/true);
  EXPECT_GT(TrainHead(), start + 10) << "three seconds with a finger on the up key";
  ASSERT_NE(walker->Follower(), nullptr);
  EXPECT_EQ(walker->Follower()->FollowerGO.get(), walker->gameObject())
      << "rode in through the gate";
  StepFor(1.5f);  // the finger lifted: a second's ramp down
  const float stopped = TrainHead();
  StepFor(1);
  EXPECT_EQ(TrainHead(), stopped) << "and the train stands";
}

TEST_F(SplineYardScene, PanelControlsActOnTheSelectedGroundFollower) {
  Tarnwick::Follower& scout = *ground->Followers[0];
  Tarnwick::Follower& runner = *ground->Followers[1];
  Click(CentreOf("Go to branch 1 Button"));
  EXPECT_EQ(scout._BranchKey, 1) << "the scout is selected at first";
  Click(CentreOf("Stop Button"));
  EXPECT_EQ(scout.Animation, Tarnwick::Switch::Off);
  const float held = scout.Distance;
  StepFor(1);
  EXPECT_EQ(scout.Distance, held);
  Click(CentreOf("Move Button"));
  EXPECT_EQ(scout.Animation, Tarnwick::Switch::On);
  // The drop-down's choice and the slider's value, as their widgets report them.
  Find<engine::Dropdown>("Follower Picker")->onValueChanged.Invoke(1);
  Find<engine::Slider>("Speed")->onValueChanged.Invoke(3);
  EXPECT_EQ(runner.Speed, 3);
  EXPECT_NE(scout.Speed, 3);
  Click(CentreOf("Stop Button"));
  EXPECT_EQ(runner.Animation, Tarnwick::Switch::Off);
}

// A player sees every rider, the train and the lamp, clear of the panel, the keys and the title,
// and big enough to tell apart, on a phone held either way.
class SplineYardFraming : public gallery_test::GalleryWorld,
                          public ::testing::WithParamInterface<Vector2> {};

TEST_P(SplineYardFraming, TheRidersTrainAndLampAreInViewAndClearOfTheControls) {
  Tarnwick::RegisterSplineComponents();
  Tarnwick::RegisterSplineSampleComponents();
  RegisterGameComponents();
  ASSERT_EQ(OpenScene("scenes/SplineYard.json", GetParam()), "");
  StepFor(0.5f);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const Rect covers[] = {ScreenRect(Find("Controls")), ScreenRect(Find("Arrow Keys")),
                         ScreenRect(Find("Title Bar"))};
  // Each object and how wide it is, in world units.
  const std::pair<const char*, float> shown[] = {
      {"Oval Rider", 4}, {"Network Rider", 4.2f}, {"Wagon 1", 3.2f},
      {"Wagon 2", 3.2f}, {"Wagon 3", 3.2f},       {"Scout", 2.6f},
      {"Runner", 3},     {"Walker", 1.9f},        {"Lamp", 2.6f}};
  for (const auto& [name, size] : shown) {
    SCOPED_TRACE(name);
    engine::GameObject* go = Find(name);
    ASSERT_NE(go, nullptr);
    const engine::Vector3 at = go->transform()->position();
    const engine::Vector3 p = camera->WorldToScreenPoint(at);
    EXPECT_GT(p.z, 0) << "in front of the camera";
    EXPECT_TRUE(Rect(0, 0, screen.x, screen.y).Contains({p.x, p.y})) << p.x << ", " << p.y;
    for (const Rect& r : covers) EXPECT_FALSE(r.Contains({p.x, p.y})) << p.x << ", " << p.y;
    // How wide it looks across the screen.
    const engine::Vector3 q = camera->WorldToScreenPoint(at + camera->transform()->right() * size);
    EXPECT_GE(engine::Vector3::Distance(p, q), 12) << "pixels across";
  }
}

INSTANTIATE_TEST_SUITE_P(Orientations, SplineYardFraming,
                         ::testing::Values(Vector2{1280, 720}, Vector2{720, 1280}));

}  // namespace
