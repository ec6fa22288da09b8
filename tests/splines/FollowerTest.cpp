// Followers: automatic and keyboard movement at several frame lengths, ends of branches (forks,
// wraps, turning back), branch events, rays against obstacles, and the component around them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "splines/BendaraAPI.h"
#include "splines/DistanceDataClass.h"
#include "splines/EventClass.h"
#include "splines/SimpleFollowersClass.h"
#include "tests/splines/FollowerWorld.h"

namespace {

using Tarnwick::Branch_Fork;
using Tarnwick::FollowerAnimation;

// The follower covers 2.5 units a second, so it reaches the end of the 10 units after 4 s, is back
// at the start after 8 s and has set out again by 9 s.
TEST_F(FollowerWorld, AutomaticFollowerGoesToTheEndAndBackWhateverTheFrameLength) {
  const int key = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  ASSERT_FLOAT_EQ(BranchAt(key).Length, 10);
  for (float dt : kFrameLengths) {
    // A new follower for each frame length, so rounding from one run does not reach the next.
    Follower f = MakeFollower(key);
    // At the ends (4 s, 8 s) the turn may come on this frame or the next, by rounding.
    struct Check {
      float at;  // seconds
      float distance;
      int reverse;  // -1: either
    } checks[] = {{2, 5, 0}, {4, 10, -1}, {6, 5, 1}, {8, 0, -1}, {9, 2.5f, 0}};
    float elapsed = 0;
    for (const Check& c : checks) {
      // The follower is carried on from check to check, so only the time since the last one is
      // run.
      Run(f, c.at - elapsed, dt);
      elapsed = c.at;
      EXPECT_NEAR(f.Distance, c.distance, 1e-3f) << "dt " << dt << " at " << c.at << " s";
      if (c.reverse >= 0) {
        EXPECT_EQ(f.Reverse, c.reverse == 1) << "dt " << dt << " at " << c.at << " s";
      }
    }
    // The object shows the placement of the step's start, on the branch.
    EXPECT_NEAR(f.FollowerGO->transform()->position().x, f.DistanceData.Position.x, 1e-5f);
  }
}

TEST_F(FollowerWorld, ClosedBranchWrapsRoundBothWays) {
  // A square of side 2.5: length 10.
  const int key = StraightBranch({{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 0, 2.5f}, {0, 0, 2.5f}}, true);
  ASSERT_NEAR(BranchAt(key).Length, 10, 1e-5f);
  struct Case {
    float distance;
    bool reverse;
    // One length is taken off or added: 10.3 - 10 = 0.3 going forward, and -0.3 + 10 = 9.7 going
    // back.
    float expected;
  } cases[] = {{10.3f, false, 0.3f}, {-0.3f, true, 9.7f}};
  for (const Case& c : cases) {
    Follower f = MakeFollower(key);
    f.Distance = c.distance;
    f.Reverse = c.reverse;
    // A frame of zero length adds no movement, so only the handling of the ends changes the
    // distance.
    Anim::Follow(*data, f, 0);
    EXPECT_NEAR(f.Distance, c.expected, 1e-4f);
    EXPECT_EQ(f.Reverse, c.reverse) << "a wrap keeps the direction";
    EXPECT_EQ(f._BranchKey, key);
  }
}

TEST_F(FollowerWorld, StepsLongerThanTheBranchBounceAndWrapAsOftenAsTheyFit) {
  // Length 10 both: a straight line and a square loop. At 230 units/s one frame steps from 1.9
  // to 23 units, up to more than twice round.
  const int line = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  const int loop =
      StraightBranch({{0, 0, 20}, {2.5f, 0, 20}, {2.5f, 0, 22.5f}, {0, 0, 22.5f}}, true);
  for (float dt : kFrameLengths) {
    for (int key : {line, loop}) {
      Follower f = MakeFollower(key, 230);
      const int frames = static_cast<int>(1.2f / dt + 0.5f);
      Run(f, 1.2f, dt);
      // Counted in whole frames, because a frame length need not divide 1.2 s exactly.
      const float travelled = 230 * frames * dt;
      // Out and back on the line is 20 units. After 276 units the lap stands at 16, so the line
      // follower is at 20 - 16 = 4 and heading back, while the loop follower is at 276 mod 10 = 6.
      const float lap = std::fmod(travelled, 20.0f);
      const float expected = key == loop ? std::fmod(travelled, 10.0f) : lap <= 10 ? lap : 20 - lap;
      EXPECT_NEAR(f.Distance, expected, 0.02f) << "dt " << dt << (key == loop ? " loop" : " line");
      if (key == line) {
        // The second half of a lap is the way back.
        EXPECT_EQ(f.Reverse, lap > 10) << "dt " << dt;
      }
    }
  }
}

// While ramping, the speed rises evenly from 0 to 2.5 over 2 s. That gives 0.625 units after 1 s
// and 2.5 after 2 s; the third second at full speed adds another 2.5.
TEST_F(FollowerWorld, RampAndVertexSpeedsScaleTheMotion) {
  const int key = StraightBranch({{0, 0, 0}, {100, 0, 0}});
  for (float dt : kFrameLengths) {
    // Ramp of 2 s: distance 2.5 t^2 / 4 while ramping, then full speed.
    Follower f = MakeFollower(key);
    f.TimeToReachFullSpeed = 2;
    Run(f, 1, dt);
    EXPECT_NEAR(f.Distance, 0.625f, 1e-3f) << "dt " << dt;
    Run(f, 1, dt);
    EXPECT_NEAR(f.Distance, 2.5f, 1e-3f) << "dt " << dt;
    Run(f, 1, dt);
    EXPECT_NEAR(f.Distance, 5.0f, 1e-3f) << "dt " << dt;
  }
  // Both nodes get the same speed, so it is constant along the branch, and the branches are
  // resampled before the follower runs. Two seconds at half of 2.5 units a second give 2.5 units.
  for (const NodePtr& n : BranchAt(key).Nodes) API::Node_Set_Speed(*data, n, 50, false);
  Sampler::UpdateAllBranches(*data);
  Follower half = MakeFollower(key);
  Run(half, 2, 1.0f / 60);
  EXPECT_NEAR(half.Distance, 2.5f, 1e-3f) << "vertex speed 50 is half speed";
}

// A stem from (-10, 0, 0) to a fork node at the origin; "left" leaves it to +z, "right" to -z.
class ForkWorld : public FollowerWorld {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the branches below are built in the world it prepares.
    FollowerWorld::SetUp();
    stem = StraightBranch({{-10, 0, 0}, {0, 0, 0}});
    // Both outgoing branches are built from this very node, which is what joins them to the stem.
    fork = BranchAt(stem).LastNode();
    left = BranchFrom(fork, {{10, 0, 10}});
    right = BranchFrom(fork, {{10, 0, -10}});
  }
  // A follower on the stem one frame before the fork.
  Follower AtFork() {
    Follower f = MakeFollower(stem);
    // A frame of 0.1 s moves 0.25 units, so the follower passes the end at 10 by 0.24.
    f.Distance = 9.99f;
    return f;
  }
  int stem = 0, left = 0, right = 0;
  NodePtr fork;
};

// Seeding before each choice makes it repeatable. The first half collects the branches taken over
// 64 seeds and needs both to turn up; the second replays a single seed.
TEST_F(ForkWorld, RandomFollowersTakeEveryBranchOverSeedsAndTheSameOneForASeed) {
  std::set<int> taken;
  for (int seed = 0; seed < 64; ++seed) {
    Tarnwick::SplineRandom::Seed(seed);
    Follower f = AtFork();
    Anim::Follow(*data, f, 0.1f);
    EXPECT_TRUE(f._BranchKey == left || f._BranchKey == right);
    // Both branches start at the fork, so the follower enters by the beginning and keeps going
    // forward.
    EXPECT_FALSE(f.Reverse);
    EXPECT_NEAR(f.Distance, 0.24f, 1e-4f) << "the overshoot carries onto the new branch";
    taken.insert(f._BranchKey);
  }
  EXPECT_EQ(taken.size(), 2u);
  int first = -1;
  for (int run = 0; run < 2; ++run) {
    // Reseeded for each run, since a choice already made would have moved the random sequence on.
    Tarnwick::SplineRandom::Seed(99);
    Follower f = AtFork();
    Anim::Follow(*data, f, 0.1f);
    if (run == 0) first = f._BranchKey;
    EXPECT_EQ(f._BranchKey, first) << "a seed repeats its choices";
  }
}

TEST_F(ForkWorld, KeyboardFollowersTakeTheBranchOnTheHeldKeysSide) {
  struct Case {
    engine::KeyCode key;
    int* expected;
  } cases[] = {{engine::KeyCode::RightArrow, &right}, {engine::KeyCode::LeftArrow, &left}};
  for (const Case& c : cases) {
    // Clears the side key of the previous case, which would otherwise still be held along with the
    // new one.
    engine::Input::Reset();
    // The up key drives the follower over the fork; the side key only settles which branch it
    // takes there.
    engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
    engine::Input::FeedKey(c.key, true);
    Follower f = AtFork();
    f._FollowerAnimation = FollowerAnimation::Keyboard;
    Anim::Follow(*data, f, 0.1f);
    EXPECT_EQ(f._BranchKey, *c.expected);
  }
}

TEST_F(ForkWorld, WithoutCandidatesTheFollowerTurnsBack) {
  // A Smooth fork whose branches all start at it: a follower arriving on one of them by its start
  // may leave only by the stem (the handle opposite); the others are not valid.
  fork->SharedNodeData->_Type = NodeType::Smooth;
  Follower f = MakeFollower(left);
  f.Reverse = true;
  // Going back 0.25 units from here passes the start by 0.2, which forces a choice at the fork.
  f.Distance = 0.05f;
  Anim::Follow(*data, f, 0.1f);
  ASSERT_NE(f._BranchKey, left);
  EXPECT_EQ(f._BranchKey, stem);
  EXPECT_TRUE(f.Reverse) << "entered the stem by its end";

  // A dead end turns the follower back, what went past the end carried back.
  Follower g = MakeFollower(right);
  // The first 0.05 units reach the end and the other 0.2 are travelled back, so the follower
  // finishes 0.2 short of the end.
  g.Distance = BranchAt(right).Length - 0.05f;
  Anim::Follow(*data, g, 0.1f);
  EXPECT_EQ(g._BranchKey, right);
  EXPECT_TRUE(g.Reverse);
  EXPECT_NEAR(g.Distance, BranchAt(right).Length - 0.2f, 1e-4f);
}

TEST_F(ForkWorld, BranchEventsFireByTheEndTheBranchIsEnteredBy) {
  fork->SharedNodeData->_Type = NodeType::Free;  // every branch is a candidate
  // Reverse "right" so that it ends at the fork: entering it there is entering by its end.
  API::Branch_Reverse(*data, right);
  // The case table depends on this: if the branch still started at the fork, the End case would
  // test an entry by the beginning.
  ASSERT_TRUE(SameNode(BranchAt(right).LastNode(), fork));
  struct Case {
    int* branch;
    Branch_Fork entered;
  } cases[] = {{&left, Branch_Fork::Beginning}, {&right, Branch_Fork::End}};
  for (const Case& c : cases) {
    Follower f = AtFork();
    int both = 0, beginning = 0, end = 0, other = 0;
    // Adds an event that watches one end of one branch and has a counter of its own, so each
    // filter can be checked separately.
    auto event = [&](const std::string& key, Branch_Fork fork, int& counter) {
      Tarnwick::BendaraEvent e;
      e.EventBranches.push_back({fork, key});
      // Capturing the reference parameter by reference refers to the caller's counter, which
      // outlives this call, so the listener can still count when the follower moves later.
      e.CustomEvent.Add(&counter, [&counter] { ++counter; });
      f.Events.push_back(e);
    };
    const std::string key = std::to_string(*c.branch);
    event(key, Branch_Fork::Both, both);
    event(key, Branch_Fork::Beginning, beginning);
    event(key, Branch_Fork::End, end);
    // The stem is left and not entered, so its event must stay silent even though it accepts both
    // ends.
    event(std::to_string(stem), Branch_Fork::Both, other);
    // Force the choice through the keyboard: the branch on the held key's side.
    f._FollowerAnimation = FollowerAnimation::Keyboard;
    engine::Input::Reset();
    engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
    engine::Input::FeedKey(
        *c.branch == left ? engine::KeyCode::LeftArrow : engine::KeyCode::RightArrow, true);
    Anim::Follow(*data, f, 0.1f);
    // The counts below mean nothing if the follower took another branch, so the test stops here in
    // that case.
    ASSERT_EQ(f._BranchKey, *c.branch);
    // Distance is measured from a branch's beginning, so a follower entering by the end has to
    // travel in reverse.
    EXPECT_EQ(f.Reverse, c.entered == Branch_Fork::End);
    EXPECT_EQ(both, 1);
    EXPECT_EQ(beginning, c.entered == Branch_Fork::Beginning ? 1 : 0);
    EXPECT_EQ(end, c.entered == Branch_Fork::End ? 1 : 0);
    EXPECT_EQ(other, 0);
  }
}

// Keyboard motion without a ramp: a second with the up key gives 2.5 units, a second without it
// gives none, another second up reaches 5, and a second down returns to 2.5.
TEST_F(FollowerWorld, KeyboardFollowerMovesWhileTheKeyIsHeldAndStopsAtOnce) {
  const int key = StraightBranch({{0, 0, 0}, {100, 0, 0}});
  for (float dt : kFrameLengths) {
    Follower f = MakeFollower(key);
    f._FollowerAnimation = FollowerAnimation::Keyboard;
    int moves = 0, idles = 0;
    f.OnMoveEvent.Add(&moves, [&] { ++moves; });
    f.IDLEEvent.Add(&idles, [&] { ++idles; });
    engine::Input::Reset();
    engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
    Run(f, 1, dt);
    EXPECT_NEAR(f.Distance, 2.5f, 1e-3f) << "dt " << dt;
    EXPECT_EQ(moves, static_cast<int>(1 / dt + 0.5f)) << "every frame with the key held";
    engine::Input::FeedKey(engine::KeyCode::UpArrow, false);
    Run(f, 1, dt);
    EXPECT_NEAR(f.Distance, 2.5f, 1e-3f) << "stopped at once; dt " << dt;
    // The count equals the frames of the released second alone, so no idle event came while the
    // key was held.
    EXPECT_EQ(idles, static_cast<int>(1 / dt + 0.5f));
    // The down key drives it back, facing the way it goes.
    engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
    Run(f, 1, dt);
    engine::Input::Reset();
    engine::Input::FeedKey(engine::KeyCode::DownArrow, true);
    Run(f, 1, dt);
    EXPECT_NEAR(f.Distance, 2.5f, 1e-3f) << "dt " << dt;
    // The branch runs along +x, so a follower driven back must face -x.
    EXPECT_LT((f.DistanceData.Rotation * Vector3::forward()).x, -0.99f);
  }
}

// The event belongs to the release of the key, not to the press or the time it is held. The
// follower listens in keyboard mode, although no movement key is pressed.
TEST_F(FollowerWorld, KeyPressedEventsFireOnceWhenTheirKeyIsReleased) {
  const int key = StraightBranch({{0, 0, 0}, {100, 0, 0}});
  Follower f = MakeFollower(key);
  f._FollowerAnimation = FollowerAnimation::Keyboard;
  int pressed = 0, branchOnly = 0;
  Tarnwick::BendaraEvent onKey;
  onKey.Event_Type = Tarnwick::Event_Type::OnKeyPressed;  // EventKey: the space key
  onKey.CustomEvent.Add(&pressed, [&] { ++pressed; });
  Tarnwick::BendaraEvent other;  // a branch event ignores keys
  other.CustomEvent.Add(&branchOnly, [&] { ++branchOnly; });
  f.Events = {onKey, other};
  engine::Input::FeedKey(engine::KeyCode::Space, true);
  Anim::Follow(*data, f, 0.1f);
  EXPECT_EQ(pressed, 0) << "held, not yet released";
  engine::Input::FeedKey(engine::KeyCode::Space, false);
  Anim::Follow(*data, f, 0.1f);
  // Moves input on to the next frame. The total is read after one more follower step, so a release
  // that was reported again would show as a second event.
  engine::Input::BeginFrame();
  Anim::Follow(*data, f, 0.1f);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(branchOnly, 0);
}

// With a ramp, held keys move a clock and the clock sets the speed. The opposite key first runs
// the clock down to 0, and only after that does the direction change.
TEST_F(FollowerWorld, KeyboardRampBrakesFasterThanItAccelerates) {
  const int key = StraightBranch({{0, 0, 0}, {100, 0, 0}});
  Follower f = MakeFollower(key);
  f._FollowerAnimation = FollowerAnimation::Keyboard;
  f.TimeToReachFullSpeed = 1;
  f.BrakesForce = 1;
  const float dt = 1.0f / 100;
  engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
  Run(f, 0.5f, dt);
  // This value is static and not part of the follower, so it is read from the class.
  EXPECT_NEAR(Tarnwick::BendaraData::KeyboardInputValue, 0.5f, 1e-4f);
  // The speed climbs from 0 to half of 2.5 in half a second: 2.5 * 0.5 * 0.5 / 2 = 0.3125 units.
  EXPECT_NEAR(f.Distance, 2.5f * 0.125f, 1e-3f) << "the area under the ramp";
  engine::Input::Reset();
  engine::Input::FeedKey(engine::KeyCode::DownArrow, true);
  Run(f, 0.25f, dt);  // braking at twice the rate reaches 0 in a quarter second
  EXPECT_NEAR(f.Time, 0, 1e-4f);
  // Reaching 0 does not turn the follower yet; that takes one more frame with the clock already at
  // 0.
  EXPECT_TRUE(f.IsForward);
  Run(f, dt, dt);  // the clock at 0: the direction turns
  EXPECT_FALSE(f.IsForward);
  EXPECT_TRUE(f.Reverse);
}

TEST_F(FollowerWorld, ObstacleStopsAProjectedFollowerWithOneEventEachWay) {
  // The branch runs half a unit above the ground's top face, so the height shows whether the
  // follower was projected.
  const int key = StraightBranch({{0, 0.5f, 0}, {100, 0.5f, 0}});
  engine::GameObject* ground = Create("Ground");
  ground->layer = 8;
  // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
  ground->transform()->SetPosition({50, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 20};
  engine::GameObject* wall = Create("Wall");
  wall->layer = 8;
  // The box is 1 wide along x and centred at 6, so the face towards the follower is at 5.5.
  wall->transform()->SetPosition({6, 1, 0});
  wall->AddComponent<engine::BoxCollider>()->size = {1, 2, 4};

  Follower f = MakeFollower(key);
  f.Projection = Switch::On;
  // Bit 8 matches the layer given to the ground and the wall; the rays look for objects on that
  // layer.
  f.LayerMask = 1 << 8;
  f.ObstacleRayLength = 1;
  engine::GameObject* rays = Create("Rays");
  // As a child of the follower's object, the ray origin travels along with it. Half a unit up puts
  // the obstacle ray within the wall's height, which runs from 0 to 2.
  rays->transform()->SetParent(f.FollowerGO->transform(), false);
  rays->transform()->SetLocalPosition({0, 0.5f, 0});
  f.RaysOrigin = rays->transform();
  int idles = 0, moves = 0;
  f.IDLEEvent.Add(&idles, [&] { ++idles; });
  f.OnMoveEvent.Add(&moves, [&] { ++moves; });

  // At 2.5 units a second the stopping point at 4.5 is reached after 1.8 s, so the follower spends
  // the rest of the run standing at the wall.
  Run(f, 3, 1.0f / 60);
  EXPECT_TRUE(f.GroundDetected);
  EXPECT_NEAR(f.FollowerGO->transform()->position().y, 0, 1e-4f) << "on the ground, not the spline";
  EXPECT_TRUE(f.ObstacleDetected);
  EXPECT_EQ(idles, 1);
  const float stoppedAt = f.Distance;
  // The tolerance leaves room for one frame's step, 2.5 / 60 or about 0.042 units.
  EXPECT_NEAR(stoppedAt, 4.5f, 0.05f) << "the ray of length 1 meets the wall's face at 5.5";
  Run(f, 1, 1.0f / 60);
  // Compared exactly: a blocked follower must not creep forward at all.
  EXPECT_EQ(f.Distance, stoppedAt);
  EXPECT_EQ(idles, 1);
  EXPECT_EQ(moves, 0);

  wall->SetActive(false);
  Run(f, 1, 1.0f / 60);
  EXPECT_FALSE(f.ObstacleDetected);
  // The move event marks the moment the way becomes free, so a whole second of motion raises it
  // once.
  EXPECT_EQ(moves, 1);
  EXPECT_GT(f.Distance, stoppedAt + 2) << "moving again";
}

TEST_F(FollowerWorld, FollowerOnAnUnusableBranchStaysAndWarnsOnce) {
  StraightBranch({{0, 0, 0}, {10, 0, 0}});
  // The only branch made here has another key, so this follower refers to a branch that does not
  // exist.
  Follower f = MakeFollower(7);
  f.FollowerGO->transform()->SetPosition({1, 2, 3});
  Run(f, 1, 1.0f / 60);
  ExpectVec(f.FollowerGO->transform()->position(), {1, 2, 3});
  EXPECT_EQ(f.Distance, 0);
  // The run lasts many frames, so a single warning shows that it is not repeated on each of them.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("branch 7"), std::string::npos) << warnings[0];
  Follower none;  // no object: nothing happens, nothing to say
  Run(none, 1, 1.0f / 60);
  EXPECT_EQ(none.Distance, 0);
  EXPECT_EQ(warnings.size(), 1u);
}

// Here the component drives its followers through the scene's own frames, instead of the test
// calling the follower step directly.
TEST_F(FollowerWorld, ComponentStartsFollowersAfterTheirAwakeDelayAtEveryFrameLength) {
  const int key = StraightBranch({{0, 0, 0}, {100, 0, 0}});
  for (float dt : kFrameLengths) {
    engine::GameObject* go = Create("Mover");
    Tarnwick::FollowerPtr f = API::Follower_Create(*data);
    ASSERT_NE(f, nullptr);
    API::Follower_Set_SceneObject(*f, go);
    API::Follower_Set_Branch(*f, key);
    int awake = 0, moving = 0;
    f->OnAwakeEvent.Add(&awake, [&] { ++awake; });
    f->OnMoveEvent.Add(&moving, [&] { ++moving; });
    auto* component = spline->GetComponent<Tarnwick::SimpleFollowersClass>();
    ASSERT_NE(component, nullptr) << "created by Follower_Create";
    // A fresh component per frame length: the old one goes, a new one starts.
    StepFor(1, dt);
    EXPECT_EQ(awake, 1);
    EXPECT_EQ(moving, 1);
    EXPECT_NEAR(f->Distance, 2.5f, 1e-3f) << "no delay: it moves from the first frame; dt " << dt;
    // Resampling puts it back on the spline without moving it along.
    Sampler::UpdateAllBranches(*data);
    EXPECT_NEAR(f->Distance, 2.5f, 1e-3f);
    // Removed at once, along with its follower list, so the next Follower_Create finds no
    // component and has to add one.
    engine::Object::DestroyImmediate(component);
  }
  engine::GameObject* go = Create("Late");
  Tarnwick::FollowerPtr late = API::Follower_Create(*data);
  late->FollowerGO = go;
  late->_BranchKey = key;
  late->OnAwakeDelayTime = 0.5f;
  StepFor(1.5f, 1.0f / 50);
  // The pause ends on a frame boundary and the motion starts with the frame after it.
  EXPECT_NEAR(late->Distance, 2.5f, 2 * 2.5f / 50 + 1e-3f)
      << "a second of motion after half a second's pause";
  API::Follower_Delete(*data, late);
  EXPECT_TRUE(spline->GetComponent<Tarnwick::SimpleFollowersClass>()->Followers.empty());
}

// Three parallel branches at z = 0, 5 and 9 show by position alone where the follower of the
// deleted middle branch ends up.
TEST_F(FollowerWorld, DeletingABranchMovesItsFollowersAndClearsItsEvents) {
  const int a = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  const int b = StraightBranch({{0, 0, 5}, {10, 0, 5}});
  const int c = StraightBranch({{0, 0, 9}, {10, 0, 9}});
  auto* component = spline->gameObject()->AddComponent<Tarnwick::SimpleFollowersClass>();
  Step();
  Tarnwick::FollowerPtr f = API::Follower_Create(*data);
  f->FollowerGO = Create("Mover");
  f->_BranchKey = b;
  Tarnwick::BendaraEvent e;
  // One entry names the branch to be deleted and one a branch that stays, so the test can tell
  // clearing the affected entry from clearing them all.
  e.EventBranches = {{Branch_Fork::End, std::to_string(b)},
                     {Branch_Fork::Beginning, std::to_string(a)}};
  f->Events.push_back(e);
  API::Branch_Delete(*data, b);
  EXPECT_EQ(f->_BranchKey, c);
  EXPECT_EQ(f->Events[0].EventBranches[0].BranchKey, "");
  // The cleared entry also loses its End setting and goes back to Both.
  EXPECT_EQ(f->Events[0].EventBranches[0].Branch_Fork, Branch_Fork::Both);
  EXPECT_EQ(f->Events[0].EventBranches[1].BranchKey, std::to_string(a));
  // No frame runs after the deletion, so the deletion itself must have placed the object.
  EXPECT_NEAR(f->FollowerGO->transform()->position().z, 9, 1e-4f)
      << "placed on its new branch at once";
  EXPECT_EQ(component->Followers.size(), 1u);
}

TEST_F(FollowerWorld, OverlayDrawsTheRaysOfProjectedFollowersOnly) {
  auto* component = spline->gameObject()->AddComponent<Tarnwick::SimpleFollowersClass>();
  engine::GameObject* rays = Create("Rays");
  rays->transform()->SetPosition({1, 2, 3});
  rays->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // forward along +x
  // Both followers use the same origin and ray lengths, so the projection switch alone accounts
  // for the missing pair of lines.
  for (Switch projection : {Switch::On, Switch::Off}) {
    Tarnwick::FollowerPtr f = API::Follower_Create(*data);
    f->FollowerGO = Create("Mover");
    f->RaysOrigin = rays->transform();
    f->Projection = projection;
    f->GroundRayLength = 4;
    f->ObstacleRayLength = 2;
  }
  engine::Debug::ClearGizmos();
  engine::Debug::SetGizmosEnabled(true);
  component->OnDrawGizmosSelected();
  const auto& lines = engine::Debug::Gizmos();
  ASSERT_EQ(lines.size(), 2u) << "one follower projects";
  // From (1, 2, 3), 4 units down end at y = -2. The obstacle ray goes 2 units along the turned
  // forward axis and ends at x = 3; without the turn it would run along z.
  ExpectVec(lines[0].b, {1, -2, 3}, 1e-4f, "the ground ray: down along the origin's up axis");
  EXPECT_EQ(lines[0].color, engine::Color(1, 0, 1, 1));
  ExpectVec(lines[1].b, {3, 2, 3}, 1e-4f, "the obstacle ray: along its forward axis");
  EXPECT_EQ(lines[1].color, engine::Color(1, 0, 0, 1));
}

// Blanks around the number and a sign are accepted, but the whole text has to be a number: "1.5"
// gives 0, not 1. The last text is beyond the range of a 32-bit int and also gives 0, not a
// wrapped value.
TEST(EventClass, KeyTextsReadAsWholeNumbersOrZero) {
  struct Case {
    const char* text;
    int key;
  } cases[] = {{"12", 12}, {" 3 ", 3}, {"+4", 4},  {"-2", -2},
               {"", 0},    {"x1", 0},  {"1.5", 0}, {"99999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(Tarnwick::EventClass::ReadKey(c.text), c.key) << c.text;
}

}  // namespace
