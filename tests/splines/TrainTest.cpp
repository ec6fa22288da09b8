// Trains: wagons advancing together, the head choosing at junctions and the others following it,
// wraps and dead ends, the keyboard ramp with braking, and branch deletion.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Input.h"
#include "splines/TrainFollowerClass.h"
#include "tests/splines/FollowerWorld.h"

namespace {

using Tarnwick::Branch_Fork;
using Tarnwick::FollowerAnimation;
using Tarnwick::TrainFollowerClass;

// Builds trains on small hand-made branches, advances them by calling Follow with explicit frame
// lengths, and checks wagon distances against values worked out by hand. The expected numbers rest
// on a default speed of 2.5 units per second, so a change to that default shifts most of them.
// MakeTrain sets up the component and its wagons, and Gap measures the spacing that has to survive
// stops, wraps and reversals. Keyboard input is process-wide state rather than part of a train, so
// those tests feed and reset keys around the Follow calls.
class TrainWorld : public FollowerWorld {
 protected:
  // A train component on the spline with wagons on `key` at `distances` (list order: the last
  // wagon leads while the train goes forward).
  TrainFollowerClass* MakeTrain(int key, const std::vector<float>& distances) {
    // Each call adds another component to the same spline object, which is why tests that loop
    // over settings destroy their train before making the next.
    auto* c = spline->gameObject()->AddComponent<TrainFollowerClass>();
    c->BendaraData = spline;
    // The train keeps its own branch key beside the one in each wagon, and the two have to agree
    // at the start.
    c->Train->_BranchKey = key;
    for (float d : distances) {
      Follower w = MakeFollower(key);
      w.Distance = d;
      c->Train->Wagons.push_back(w);
    }
    return c;
  }
  // Needs at least two wagons on the same branch. On a closed branch the result goes negative
  // while only the leading wagon has wrapped.
  static float Gap(const TrainFollowerClass& c) {
    return c.Train->Wagons[1].Distance - c.Train->Wagons[0].Distance;
  }
};

TEST_F(TrainWorld, WagonsAdvanceTogetherAndStopAtADeadEnd) {
  const int key = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  for (float ramp : {0.0f, 1.0f}) {
    for (float dt : kFrameLengths) {
      TrainFollowerClass* train = MakeTrain(key, {0, 2});
      train->Train->TimeToReachFullSpeed = ramp;
      // Adding 0.5 rounds to the nearest frame count, so a quotient just under a whole number
      // doesn't lose a frame and spoil the distance check.
      for (int i = 0; i < static_cast<int>(2 / dt + 0.5f); ++i) {
        train->Follow(dt);
        ASSERT_NEAR(Gap(*train), 2, 1e-4f)
            << "same step for both wagons; ramp " << ramp << " dt " << dt;
      }
      // 2 s: 5 units at full speed, 3.75 after a 1 s ramp, whatever the frame length.
      EXPECT_NEAR(train->Train->Wagons[0].Distance, ramp == 0 ? 5.0f : 3.75f, 1e-3f) << "dt " << dt;
      // Six more seconds is ample: the head stands at 7, or 5.75 with the ramp, and needs under
      // two seconds to cover the rest.
      for (int i = 0; i < static_cast<int>(6 / dt); ++i) train->Follow(dt);
      // The head stops on the end point and the train behind it, still spaced.
      const std::vector<Tarnwick::Follower>& w = train->Train->Wagons;
      EXPECT_NEAR(w[1].Distance, 10, 1e-4f) << "dt " << dt;
      EXPECT_NEAR(Gap(*train), 2, 1e-4f) << "dt " << dt;
      ExpectVec(w[1].FollowerGO->transform()->position(), {10, 0, 0}, 1e-4f, "head on the end");
      ExpectVec(w[0].FollowerGO->transform()->position(), {8, 0, 0}, 1e-4f, "behind the head");
      engine::Object::DestroyImmediate(train);
    }
  }
}

TEST_F(TrainWorld, OnAClosedBranchWagonsWrapAndKeepTheirSpacing) {
  const int key = StraightBranch({{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 0, 2.5f}, {0, 0, 2.5f}}, true);
  TrainFollowerClass* train = MakeTrain(key, {7, 9});
  for (int i = 0; i < 3 * 60; ++i) {
    train->Follow(1.0f / 60);
    float gap = Gap(*train);
    // With the head wrapped to 0.5 and the other wagon still at 8.5, the difference is -8; adding
    // the loop length of 10 gives back 2.
    if (gap < 0) gap += 10;
    ASSERT_NEAR(gap, 2, 1e-3f) << "frame " << i;
  }
  EXPECT_NEAR(train->Train->Wagons[1].Distance, 9 + 7.5f - 10, 1e-3f) << "wrapped once";

  // Steps of 23.4 units go round the loop more than twice a frame and still land on it.
  train->Train->Wagons[0].Distance = 7;
  train->Train->Wagons[1].Distance = 9;
  train->Train->Speed = 234;
  // Ten steps cover 234 units, so 7 becomes 241 and 9 becomes 243, which leave 1 and 3 on a loop
  // of length 10.
  for (int i = 0; i < 10; ++i) train->Follow(1.0f / 10);
  EXPECT_NEAR(train->Train->Wagons[0].Distance, 1, 0.01f);
  EXPECT_NEAR(train->Train->Wagons[1].Distance, 3, 0.01f);
}

TEST_F(TrainWorld, AtASmoothJunctionTheHeadChoosesAndTheOthersFollowWithEventsOnce) {
  // stem -> junction -> on (valid) and stem -> junction -> back towards the stem's side (invalid:
  // it starts where the stem starts, through the same handle).
  const int stem = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  NodePtr junction = BranchAt(stem).LastNode();
  // The new branch starts at the stem's last node, so the two branches meet there and the train
  // has somewhere to go on reaching distance 10.
  const int on = BranchFrom(junction, {{20, 0, 5}});
  junction->SharedNodeData->_Type = NodeType::Smooth;
  TrainFollowerClass* train = MakeTrain(stem, {7, 9});
  int entered = 0;
  Tarnwick::BendaraEvent e;
  e.EventBranches.push_back({Branch_Fork::Beginning, std::to_string(on)});
  e.CustomEvent.Add(&entered, [&] { ++entered; });
  train->Train->Events.push_back(e);
  for (int i = 0; i < 90; ++i) train->Follow(1.0f / 60);  // 3.75 units on
  EXPECT_EQ(train->Train->Wagons[1]._BranchKey, on);
  EXPECT_EQ(train->Train->Wagons[0]._BranchKey, on);
  // The distance left over at the junction carries into the new branch: 9 + 3.75 is 12.75, or 2.75
  // past the stem's 10 units. The wagon behind gets 10.75, hence 0.75.
  EXPECT_NEAR(train->Train->Wagons[1].Distance, 2.75f, 1e-3f);
  EXPECT_NEAR(train->Train->Wagons[0].Distance, 0.75f, 1e-3f);
  EXPECT_EQ(entered, 1) << "for the head only";
  EXPECT_EQ(train->Train->_BranchKey, on) << "the train is where its head is";
}

TEST_F(TrainWorld, AtABrokenJunctionTheHeadMayTurnBack) {
  const int stem = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  NodePtr junction = BranchAt(stem).LastNode();
  const int on = BranchFrom(junction, {{20, 0, 0}});
  junction->SharedNodeData->_Type = NodeType::Broken;
  std::set<int> picked;
  for (int seed = 0; seed < 32; ++seed) {
    // Seeding on each pass makes the head's choice repeatable, while 32 different seeds give both
    // outcomes a chance to appear.
    Tarnwick::SplineRandom::Seed(seed);
    TrainFollowerClass* train = MakeTrain(stem, {9.95f});
    // One step of 0.25 units takes the head from 9.95 to 10.2, so 0.2 is left to spend on
    // whichever way it picks.
    train->Follow(0.1f);
    const Tarnwick::Follower& head = train->Train->Wagons[0];
    picked.insert(head._BranchKey);
    if (head._BranchKey == stem) {
      EXPECT_TRUE(head.Reverse) << "back the way it came";
      EXPECT_NEAR(head.Distance, 10 - 0.2f, 1e-4f);
    } else {
      EXPECT_FALSE(head.Reverse);
      EXPECT_NEAR(head.Distance, 0.2f, 1e-4f);
    }
    engine::Object::DestroyImmediate(train);
  }
  // Both ways have to turn up across the seeds, and no other branch may.
  EXPECT_EQ(picked, (std::set<int>{stem, on}));
}

TEST_F(TrainWorld, KeyboardTrainBacksOutOfADeadEndAtOnceHoweverLongItWasPushed) {
  const int key = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  for (float dt : kFrameLengths) {
    TrainFollowerClass* train = MakeTrain(key, {6, 8});
    Tarnwick::Train& t = *train->Train;
    t._FollowerAnimation = FollowerAnimation::Keyboard;
    t.TimeToReachFullSpeed = 0;
    engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
    // The head starts at 8 and reaches the end after 0.8 seconds; the rest of the push must not
    // build up as distance to be undone later.
    for (int i = 0; i < static_cast<int>(5 / dt); ++i) train->Follow(dt);  // 12.5 units' push
    engine::Input::Reset();
    engine::Input::FeedKey(engine::KeyCode::DownArrow, true);
    const int back = static_cast<int>(0.4f / dt + 0.5f);
    for (int i = 0; i < back; ++i) train->Follow(dt);
    engine::Input::Reset();
    // Uses back * dt rather than 0.4 because the rounded frame count needn't add up to exactly 0.4
    // seconds.
    EXPECT_NEAR(t.Wagons[1].Distance, 10 - 2.5f * back * dt, 1e-3f) << "dt " << dt;
    EXPECT_NEAR(Gap(*train), 2, 1e-4f) << "dt " << dt;
    engine::Object::DestroyImmediate(train);
  }
}

TEST_F(TrainWorld, KeyboardTrainRampsBrakesAndTurnsRound) {
  const int key = StraightBranch({{0, 0, 0}, {100, 0, 0}});
  TrainFollowerClass* train = MakeTrain(key, {40, 42});
  Tarnwick::Train& t = *train->Train;
  t._FollowerAnimation = FollowerAnimation::Keyboard;
  t.TimeToReachFullSpeed = 1;
  t.BrakesForce = 1;
  int moves = 0;
  t.OnMoveEvent.Add(&moves, [&] { ++moves; });
  const float dt = 1.0f / 100;
  engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
  for (int i = 0; i < 50; ++i) train->Follow(dt);
  EXPECT_NEAR(Tarnwick::BendaraData::KeyboardInputValue, 0.5f, 1e-4f);
  EXPECT_EQ(moves, 50);
  // Half a second into a one-second ramp covers 2.5 * 0.5 * 0.5², or 0.3125 units. The tolerance
  // is tight enough to reject using each frame's final speed for the whole frame, which would give
  // about 0.319.
  EXPECT_NEAR(t.Wagons[0].Distance, 40 + 2.5f * 0.125f, 1e-3f);

  // Released: the value runs back to exactly 0 and the train stops.
  engine::Input::Reset();
  for (int i = 0; i < 60; ++i) train->Follow(dt);
  // Compared exactly, since a tiny remainder would keep the train creeping.
  EXPECT_EQ(Tarnwick::BendaraData::KeyboardInputValue, 0.0f);
  const float stopped = t.Wagons[0].Distance;
  train->Follow(dt);
  EXPECT_EQ(t.Wagons[0].Distance, stopped);

  // Forward again, then down: the brakes work at twice the rate, then every wagon turns round.
  engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
  for (int i = 0; i < 50; ++i) train->Follow(dt);
  engine::Input::Reset();
  engine::Input::FeedKey(engine::KeyCode::DownArrow, true);
  // At twice the rate each frame takes off 0.02, so 25 frames use up the 0.5 gained above. The
  // direction flips only on the following frame.
  for (int i = 0; i < 25; ++i) train->Follow(dt);
  EXPECT_NEAR(t.Time, 0, 1e-4f);
  EXPECT_TRUE(t.IsForward);
  train->Follow(dt);
  EXPECT_FALSE(t.IsForward);
  EXPECT_TRUE(t.Wagons[0].Reverse);
  EXPECT_TRUE(t.Wagons[1].Reverse);
  EXPECT_EQ(train->TrainHeadIndex(), 0) << "backing up, the first wagon leads";
  const float turned = t.Wagons[0].Distance;
  for (int i = 0; i < 50; ++i) train->Follow(dt);
  // Half a second of ramp in reverse gives roughly 0.31 units, so 0.2 leaves a margin for the
  // frame spent turning.
  EXPECT_LT(t.Wagons[0].Distance, turned - 0.2f) << "moving back";
  EXPECT_NEAR(Gap(*train), 2, 1e-4f);
}

TEST_F(TrainWorld, DeletingTheTrainsBranchMovesTheTrainAndItsWagons) {
  const int a = StraightBranch({{0, 0, 0}, {10, 0, 0}});
  const int b = StraightBranch({{0, 0, 5}, {10, 0, 5}});
  TrainFollowerClass* train = MakeTrain(a, {1, 3});
  API::Branch_Delete(*data, a);
  EXPECT_EQ(train->Train->_BranchKey, b);
  for (const Tarnwick::Follower& w : train->Train->Wagons) {
    EXPECT_EQ(w._BranchKey, b);
    // Follow is never called here, so the deletion itself has to place the wagon objects on the
    // remaining branch, which lies at z = 5.
    EXPECT_NEAR(w.FollowerGO->transform()->position().z, 5, 1e-4f);
  }
}

}  // namespace
