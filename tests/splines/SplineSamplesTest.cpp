// The spline samples: the networks they build, the controls' operations, the keyboard keys as
// touch keys, and the character stepping onto a follower path.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Input.h"
#include "splines/SimpleFollowersClass.h"
#include "splines/TrainFollowerClass.h"
#include "splines/samples/APITest.h"
#include "splines/samples/CharacterAnimation.h"
#include "splines/samples/FollowerEventMethods.h"
#include "splines/samples/JumpToSpline.h"
#include "splines/samples/KeyboardUI.h"
#include "splines/samples/OvalShape.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/splines/FollowerWorld.h"

namespace {

using engine::Vector3;
using Tarnwick::BendaraData;

// Runs the sample components as a scene would: each test creates objects, sets the component's
// fields, steps frames and reads back the network, followers, character or images. Fields are
// filled before the first step, and results are read only after it. This helper lists a branch's
// node positions in world space and in branch order, so a built network can be compared with a
// table of points. Most tests use the follower fixture, while the keyboard images need the UI
// fixture and create their own spline object.
std::vector<Vector3> NodePositions(const Tarnwick::Branch& b) {
  std::vector<Vector3> out;
  for (const auto& n : b.Nodes) out.push_back(n->Point->position());
  return out;
}

TEST_F(FollowerWorld, APITestBuildsANetworkForkingAtN2AndJoiningAtN4) {
  auto* sample = Create("Sample")->AddComponent<Tarnwick::APITest>();
  sample->RandomFollower = Create("Rider");
  sample->TrainWagons = {Create("Wagon"), Create("Wagon")};
  Step();
  BendaraData* net = sample->Network();
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->DictBranches.Keys(), (std::vector<int>{0, 1, 2, 3}));
  // World positions: the spline object stands at (60, 0, 0).
  const Vector3 n1{40, 0, 0}, n2{70, 0, 0}, n3{90, 0, 10}, n4{140, 0, 10}, a{90, 0, -10},
      b{140, 0, -10};
  struct Case {
    int key;
    std::vector<Vector3> nodes;
  } cases[] = {{0, {n1, n2}}, {1, {n2, a, b}}, {2, {n2, n3, n4}}, {3, {b, n4}}};
  // Shared points appear in several rows: n2 ends branch 0 and starts 1 and 2, b ends 1 and starts
  // 3, and n4 ends both 2 and 3. Comparing sizes first keeps the index loop inside both lists.
  for (const Case& c : cases) {
    const std::vector<Vector3> got = NodePositions(net->DictBranches.at(c.key));
    ASSERT_EQ(got.size(), c.nodes.size()) << "branch " << c.key;
    for (std::size_t i = 0; i < got.size(); ++i) ExpectVec(got[i], c.nodes[i], 1e-4f, "node");
  }
  EXPECT_TRUE(net->DictBranches.at(3).Nodes[1]->HandlesFlipped)
      << "n4 turned to face the upper path";

  // Every branch is reachable and nobody gets stuck: a random follower visits them all.
  Tarnwick::SplineRandom::Seed(5);
  std::set<int> visited;
  auto* followers = net->Bendara->GetComponent<Tarnwick::SimpleFollowersClass>();
  ASSERT_NE(followers, nullptr);
  // Stops as soon as all four branches have been seen, with 7200 frames as the upper limit.
  // Running out does not fail here; the set comparison below does, and its output names the
  // branches reached. The generator is seeded just before, so the route does not depend on numbers
  // drawn while the network was built.
  for (int i = 0; i < 60 * 120 && visited.size() < 4; ++i) {
    Step();
    visited.insert(followers->Followers[0]->_BranchKey);
  }
  EXPECT_EQ(visited, (std::set<int>{0, 1, 2, 3}));
  auto* train = net->Bendara->GetComponent<Tarnwick::TrainFollowerClass>();
  ASSERT_NE(train, nullptr);
  EXPECT_EQ(train->Train->_FollowerAnimation, Tarnwick::FollowerAnimation::Keyboard);
  EXPECT_EQ(train->Train->Wagons.size(), 2u);
}

TEST_F(FollowerWorld, OvalShapeIsAClosedLoopItsFollowerGoesRound) {
  auto* sample = Create("Sample")->AddComponent<Tarnwick::OvalShape>();
  sample->Follower = Create("Rider");
  Step();
  BendaraData* oval = sample->Oval();
  ASSERT_NE(oval, nullptr);
  ASSERT_EQ(oval->DictBranches.Count(), 1);
  const Tarnwick::Branch& loop = oval->DictBranches.at(0);
  EXPECT_TRUE(loop.Close);
  ExpectVec(loop.Vertices.front(), {10, 0, 0});
  // The tolerance is ten times the default, as this end point comes out of the sampled curve.
  ExpectVec(loop.Vertices.back(), {10, 0, 0}, 1e-3f, "the loop closes on its start");
  float maxZ = 0;
  for (Vector3 v : loop.Vertices) maxZ = std::max(maxZ, v.z);
  EXPECT_GT(maxZ, 10) << "an oval, not a line";
  auto* followers = oval->Bendara->GetComponent<Tarnwick::SimpleFollowersClass>();
  // Length over speed is the time for one lap. After one and a half laps the distance must have
  // wrapped at Length and stand near half of it; an unwrapped distance would read 1.5 times
  // Length. The margin of 0.5 absorbs rounding to whole frames.
  const float lap = loop.Length / sample->FollowerSpeed;
  StepFor(lap * 1.5f);
  Tarnwick::Follower& f = *followers->Followers[0];
  EXPECT_NEAR(f.Distance, loop.Length * 0.5f, 0.5f) << "half way round the second lap";
  EXPECT_FALSE(f.Reverse);
}

TEST_F(FollowerWorld, FollowerEventMethodsActOnTheSelectedFollower) {
  const int a = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  const int b = StraightBranch({{0, 0, 5}, {10, 0, 5}});
  // Added before the followers are created, since Follower_Create receives only the spline data.
  // Followers are then selected by their position in creation order, so index 1 is `second`.
  auto* followers = spline->gameObject()->AddComponent<Tarnwick::SimpleFollowersClass>();
  Tarnwick::FollowerPtr first = API::Follower_Create(*data), second = API::Follower_Create(*data);
  auto* methods = Create("Controls")->AddComponent<Tarnwick::FollowerEventMethods>();
  methods->SimpleFollowersClass = followers;
  methods->SelectFollower(1);
  methods->SetSpeed(7);
  methods->SetDistance(3);
  methods->MoveStopFollower(false);
  EXPECT_EQ(second->Speed, 7);
  EXPECT_EQ(second->Distance, 3);
  EXPECT_EQ(second->Animation, Switch::Off);
  EXPECT_EQ(first->Speed, 2.5f) << "the other follower is left alone";
  methods->GoToNewBranch(b);
  EXPECT_EQ(second->_BranchKey, b);
  // The distance was 3 on the old branch; a jump to another branch starts again from its
  // beginning.
  EXPECT_EQ(second->Distance, 0);
  methods->SelectFollower(9);  // no such follower: nothing happens
  methods->SetSpeed(1);
  // An index outside the list must not fall back to the first follower, whose speed is still the
  // 2.5 it was created with.
  EXPECT_EQ(first->Speed, 2.5f);
  (void)a;
}

TEST_F(FollowerWorld, JumpToSplineRidesThePathFromItsGateAndGetsOffAtTheEnd) {
  const int path = StraightBranch({{0, 0, 0}, {0, 0, 10}});
  auto* followers = spline->gameObject()->AddComponent<Tarnwick::SimpleFollowersClass>();
  Tarnwick::FollowerPtr ride = API::Follower_Create(*data);
  // The path is parked until somebody boards, so it cannot run to its end before the character has
  // walked the 3 units to its start.
  ride->Animation = Switch::Off;
  ride->Speed = 5;
  ride->_BranchKey = path;
  GameObject* gate = Create("Gate");
  GameObject* character = Create("Character");
  character->transform()->SetPosition({0, 0, -3});  // facing +z, the gate ahead
  auto* animation = character->AddComponent<Tarnwick::CharacterAnimation>();
  auto* walker = character->AddComponent<Tarnwick::JumpToSpline>();
  walker->In = gate;
  walker->SimpleFollowersClass = followers;
  walker->speed = 2;

  engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
  // Boarding shows when the follower's moved object becomes the character. The step limit turns a
  // character that never arrives into a failure instead of an endless loop.
  EXPECT_TRUE(StepUntil([&] { return ride->FollowerGO.get() == character; }, 200));
  EXPECT_TRUE(animation->running());
  EXPECT_EQ(ride->Animation, Switch::On);
  // Releases the arrow key, so any movement from here on comes from the ride and not from walking.
  engine::Input::Reset();
  StepFor(1);
  // One second at the path's speed of 5 brings the character to about z = 5. Walking at speed 2
  // would cover only 2, so passing 3 tells the two apart.
  EXPECT_GT(character->transform()->position().z, 3) << "carried along the path";
  EXPECT_FALSE(animation->running()) << "standing still while it rides";
  EXPECT_TRUE(StepUntil([&] { return ride->Animation == Switch::Off; }, 200));
  // The follower is back at its start and switched off, the state in which the test first set it
  // up for boarding.
  EXPECT_EQ(ride->Distance, 0);
  EXPECT_NEAR(character->transform()->position().z, 10, 0.2f) << "got off at the far end";
  // Extra time with no key held would reveal a follower that still drags the character, or a
  // character that walks on.
  StepFor(0.5f);
  EXPECT_NEAR(character->transform()->position().z, 10, 0.2f) << "and stays there";
}

// Based on the UI fixture for its panels and simulated pointer. That fixture has no spline of its
// own for these tests to use, so the test creates one.
class KeyboardUIWorld : public uitest::UiWorld {
 protected:
  using Vector3 = engine::Vector3;
};

TEST_F(KeyboardUIWorld, ImagesShowTheHeldKeysAndActAsTouchKeys) {
  GameObject* go = Create("Spline");
  auto* bendara = go->AddComponent<Tarnwick::Bendara>();
  engine::RectTransform* pad = Panel("Pad", {540, 300}, {600, 400});
  auto* keys = pad->gameObject()->AddComponent<Tarnwick::KeyboardUI>();
  keys->bendara = bendara;
  keys->Up = Panel("Up", {300, 300}, {200, 200}, pad->transform())
                 ->gameObject()
                 ->GetComponent<engine::Image>();
  keys->Down = Panel("Down", {100, 100}, {150, 150}, pad->transform())
                   ->gameObject()
                   ->GetComponent<engine::Image>();
  keys->Left = Panel("Left", {60, 300}, {100, 100}, pad->transform())
                   ->gameObject()
                   ->GetComponent<engine::Image>();
  keys->Right = Panel("Right", {540, 300}, {100, 100}, pad->transform())
                    ->gameObject()
                    ->GetComponent<engine::Image>();
  engine::Canvas::UpdateCanvases();
  Step();
  EXPECT_EQ(keys->Up->shape(), keys->UnPressed);

  engine::Input::FeedKey(engine::KeyCode::DownArrow, true);
  Step();
  EXPECT_EQ(keys->Down->shape(), keys->Pressed) << "a held keyboard key";
  EXPECT_EQ(keys->Up->shape(), keys->UnPressed);
  // Lets go of the keyboard key before the pointer part, so that only the touch can hold a key
  // from here on.
  engine::Input::FeedKey(engine::KeyCode::DownArrow, false);

  // A finger on the up image holds the up key until it lifts.
  Vector3 corners[4];
  keys->Up->rectTransform()->GetWorldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the image whatever
  // its pivot or parent.
  const engine::Vector2 upCentre{(corners[0].x + corners[2].x) / 2,
                                 (corners[0].y + corners[2].y) / 2};
  Mouse(upCentre, true);
  // Read before the next Step, so the press itself must set the key. The check after Step then
  // shows that a frame without new pointer input does not release it.
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::UpArrow));
  Step();
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::UpArrow)) << "held across frames";
  EXPECT_EQ(keys->Up->shape(), keys->Pressed);
  Mouse(upCentre, false);
  // Lifting the pointer must clear the key at once, again without a further Step; otherwise a
  // touch would leave the key held.
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::UpArrow));
}

}  // namespace
