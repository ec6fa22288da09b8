#pragma once
// The movement rules of followers: advancing the distance (automatically, or by the keyboard
// keys of the spline), placing the object, ground and obstacle rays, and what happens at a
// branch end (another branch at a fork, a wrap on a closed branch, a turn back at a dead end).
// Trains reuse the placement, the rays, the fork tests and the keyboard choice.
// Every rule takes the frame time `dt` (seconds) instead of reading the clock, so tools and
// benchmarks can step followers without a running engine.
#include <vector>

#include "engine/math/Vector3.h"
#include "splines/BendaraData.h"
#include "splines/Follower.h"
#include "splines/Node.h"

namespace Tarnwick {

// What one step did, for tools that watch a follower.
struct FollowStep {
  bool moved = false;       // the rules ran (Animation On, an object, a usable branch)
  bool reachedEnd = false;  // the step reached an end of the branch it started on
  int branchKey = 0;        // the branch it started on
  bool reverse = false;     // heading for that branch's start
  float from = 0, to = 0;   // distance before the step and after advancing (before any fork)
};

class SimpleFollowerAnim {
 public:
  // One step of `dt` seconds: place, advance, move the object, and handle a branch end. Does
  // nothing while Animation is Off, without FollowerGO, or on a branch it cannot use (warned
  // once, see UsableBranch).
  static FollowStep Follow(BendaraData& bendaraData, Follower& follower, float dt);
  // Places the object at the follower's distance without advancing it (after the spline or its
  // branches changed).
  static void Place(BendaraData& bendaraData, Follower& follower);

  static void AutoAnimated(BendaraData& bendaraData, Follower& follower, float dt);
  static void KeyboardAnimationType(BendaraData& bendaraData, Follower& follower, float dt);
  // Sets the shared KeyboardInputValue from the follower's ramp clock and the spline's
  // KeyboardDirection.
  static void InputGravity(BendaraData& bendaraData, Follower& follower, float dt);
  static void TransformFollower(Follower& follower);
  static void Projection(Follower& follower);
  static bool DistanceCheck(const BendaraData& bendaraData, const Follower& follower);
  static void IsAtBranchFork(BendaraData& bendaraData, Follower& follower);
  static void BranchPicking(BendaraData& bendaraData, Follower& follower, const NodePtr& node);
  // True when `new_BranchKey` leaves `node` through the handle opposite the one a follower on
  // `previous_BranchKey` arrives by.
  static bool IsBranchValid(const BendaraData& bendaraData, int previous_BranchKey,
                            int new_BranchKey, const NodePtr& node);
  // The candidate leaving the node closest to the held arrow key's side (right, left, or straight
  // on without one); the follower's own key when there is no candidate.
  static int Keyboard_Branch_Picking(const BendaraData& bendaraData, const Follower& follower,
                                     const NodePtr& node, const std::vector<int>& candidates);
  static void SetFollower_BranchKey(BendaraData& bendaraData, const NodePtr& node,
                                    Follower& follower, int branchKey);

  // --- Shared with trains ---
  // The branch the follower is on when it can be followed (in the map, two vertices or more);
  // otherwise null, with one warning per follower and key.
  static const Branch* UsableBranch(const BendaraData& bendaraData, Follower& follower,
                                    const char* who);
  // Distance beyond the branch end just passed: past the length, or before 0.
  static float Overshoot(const Follower& follower, float length);
  // The overshoot left after going round a loop of `length` as often as it fits: a step may be
  // longer than a short loop.
  static float RoundLoop(float overshoot, float length);
  // The candidate whose direction out of `node` makes the smallest angle with `direction` (the
  // first on ties); `fallback` without candidates.
  static int PickByDirection(const BendaraData& bendaraData, const NodePtr& node,
                             const std::vector<int>& candidates, engine::Vector3 direction,
                             int fallback);
  // Mean over one step of the ramp value clamp(t / rampTime, lo, hi) while the clock moves
  // linearly from `from` to `to`: the step covers exactly the distance of a continuous ramp,
  // whatever the frame length.
  static float MeanRamp(float from, float to, float rampTime, float lo, float hi);
  static bool KeyHeld(engine::KeyCode key);
  static bool KeyReleased(engine::KeyCode key);
};

}  // namespace Tarnwick
