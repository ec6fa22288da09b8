/*
 * Moves a follower by keeping a distance along its current branch and turning that into a pose.
 * Follow samples the branch into DistanceData, advances the distance by ramped speed, poses the
 * object from the sample, then tests for a branch end and picks where to go next. Place does only
 * the sampling and posing. The ramp clock follower.Time, Reverse and IsForward carry the motion
 * between steps, while the keyboard direction and input value live in BendaraData.
 */
#include "splines/SimpleFollowerAnim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "splines/DistanceDataClass.h"
#include "splines/EventClass.h"
#include "splines/SplineRandom.h"

namespace Tarnwick {

using engine::Quaternion;
using engine::Vector3;

namespace {

float SpeedAt(const Branch& branch, int index) {
  if (branch.Speed.empty()) return 0.0f;
  return branch.Speed[std::clamp(index, 0, static_cast<int>(branch.Speed.size()) - 1)];
}

Vector3 NodePosition(const NodePtr& node) {
  engine::Transform* p = node ? node->Point.get() : nullptr;
  return p ? p->position() : Vector3{};
}

// Keyboard followers may keep facing the way they travel.
bool FacesTravel(const Follower& f) {
  return f._FollowerAnimation == FollowerAnimation::Keyboard && f.FlipDirection == Switch::On;
}

}  // namespace

bool SimpleFollowerAnim::KeyHeld(engine::KeyCode key) { return engine::Input::GetKey(key); }
bool SimpleFollowerAnim::KeyReleased(engine::KeyCode key) { return engine::Input::GetKeyUp(key); }

const Branch* SimpleFollowerAnim::UsableBranch(const BendaraData& bendaraData, Follower& follower,
                                               const char* who) {
  const Branch* branch = bendaraData.DictBranches.Find(follower._BranchKey);
  if (branch && !branch->Nodes.empty() && DistanceDataClass::FollowableSamples(*branch) >= 2) {
    // Forgets the last warning, so the same key is reported again if the branch becomes unusable
    // later. Until then the stored key keeps the message from repeating on each step.
    follower.warnedBranchKey = Follower::kNoWarning;
    return branch;
  }
  if (follower.warnedBranchKey != follower._BranchKey) {
    follower.warnedBranchKey = follower._BranchKey;
    const engine::GameObject* go = follower.FollowerGO.get();
    engine::Log::Warning("spline", std::string(who) +
                                       (go ? " \"" + go->name + "\"" : std::string()) +
                                       " on branch " + std::to_string(follower._BranchKey) +
                                       (branch ? ": the branch has fewer than two samples"
                                               : ": the spline has no such branch") +
                                       "; it stays where it is");
  }
  return nullptr;
}

FollowStep SimpleFollowerAnim::Follow(BendaraData& bendaraData, Follower& follower, float dt) {
  FollowStep step;
  if (follower.Animation != Switch::On || !follower.FollowerGO) return step;
  if (!UsableBranch(bendaraData, follower, "follower")) return step;
  step.moved = true;
  step.branchKey = follower._BranchKey;
  step.from = follower.Distance;
  // Has to run before the advance and the posing: the speed lookup uses DistanceData.Index, and
  // TransformFollower uses its Position and Rotation. The object is therefore posed for the
  // distance in step.from, and the advanced distance shows on the next step.
  DistanceDataClass::DataExtraction(bendaraData, follower, follower.IsForward,
                                    FacesTravel(follower));
  if (follower._FollowerAnimation == FollowerAnimation::Keyboard)
    KeyboardAnimationType(bendaraData, follower, dt);
  else
    AutoAnimated(bendaraData, follower, dt);
  step.to = follower.Distance;
  step.reverse = follower.Reverse;
  // Event handlers may have taken the object away.
  if (!follower.FollowerGO) return step;
  TransformFollower(follower);
  if (!DistanceCheck(bendaraData, follower)) return step;
  step.reachedEnd = true;
  IsAtBranchFork(bendaraData, follower);
  return step;
}

// Shares Follow's conditions but skips the advance and the end test. With Projection on, the rays
// still run and can reset Time or raise the idle and move events.
void SimpleFollowerAnim::Place(BendaraData& bendaraData, Follower& follower) {
  if (follower.Animation != Switch::On || !follower.FollowerGO) return;
  if (!UsableBranch(bendaraData, follower, "follower")) return;
  DistanceDataClass::DataExtraction(bendaraData, follower, follower.IsForward,
                                    FacesTravel(follower));
  TransformFollower(follower);
}

float SimpleFollowerAnim::MeanRamp(float from, float to, float rampTime, float lo, float hi) {
  const double a = static_cast<double>(from) / rampTime, b = static_cast<double>(to) / rampTime;
  // A clock that did not move would divide by zero below, so the clamped value itself is the mean.
  if (a == b) return engine::Mathf::Clamp(static_cast<float>(a), lo, hi);
  // An antiderivative of clamp(x, lo, hi).
  auto integral = [lo = static_cast<double>(lo), hi = static_cast<double>(hi)](double x) {
    // The constants make the three pieces meet at lo and hi. For a clock going from 0.5 to 1.5
    // with rampTime 1 and limits 0 and 1, the integrals are 0.125 and 1, so the mean is 0.875:
    // half the step averages 0.75 and the other half runs at 1.
    if (x < lo) return lo * x - lo * lo / 2;
    if (x > hi) return hi * x - hi * hi / 2;
    return x * x / 2;
  };
  return static_cast<float>((integral(b) - integral(a)) / (b - a));
}

void SimpleFollowerAnim::AutoAnimated(BendaraData& bendaraData, Follower& follower, float dt) {
  if (follower.ObstacleDetected) return;
  const Branch* branch = bendaraData.DictBranches.Find(follower._BranchKey);
  if (!branch) return;
  const float v = SpeedAt(*branch, follower.DistanceData.Index);
  float r = 1;
  const float rampTime = follower.TimeToReachFullSpeed;
  if (rampTime != 0) {
    const float before = follower.Time;
    // The last addition may carry the clock past rampTime, which MeanRamp's upper limit absorbs.
    // With rampTime 2, a clock at 0 and dt 0.5, the ratio goes from 0 to 0.25 and r is 0.125.
    if (rampTime > follower.Time) follower.Time += dt;
    r = MeanRamp(before, follower.Time, rampTime, 0, 1);
  }
  const float step = dt * (v / 100.0f) * r * follower.Speed;
  follower.Distance += follower.Reverse ? -step : step;
}

void SimpleFollowerAnim::KeyboardAnimationType(BendaraData& bendaraData, Follower& follower,
                                               float dt) {
  const float before = follower.Time;
  if (KeyHeld(bendaraData.UpKey)) {
    follower.OnMoveEvent.Invoke();
    bendaraData.KeyboardDirection = KeyboardDirection::Forward;
  } else if (KeyHeld(bendaraData.DownKey)) {
    follower.OnMoveEvent.Invoke();
    bendaraData.KeyboardDirection = KeyboardDirection::Backward;
  } else {
    follower.IDLEEvent.Invoke();
    bendaraData.KeyboardDirection = KeyboardDirection::None;
  }
  InputGravity(bendaraData, follower, dt);
  for (std::size_t i = 0; i < follower.Events.size(); ++i)
    if (follower.Events[i].Event_Type == Event_Type::OnKeyPressed &&
        KeyReleased(follower.Events[i].EventKey))
      follower.Events[i].CustomEvent.Invoke();

  if (follower.ObstacleDetected) return;
  const Branch* branch = bendaraData.DictBranches.Find(follower._BranchKey);
  if (!branch) return;
  const float v = SpeedAt(*branch, follower.DistanceData.Index);
  const float rampTime = follower.TimeToReachFullSpeed;
  // Without a ramp the value comes from the static KeyboardInputValue, which other keyboard
  // followers overwrite, so it has to be read after this follower's own InputGravity call.
  const float value = rampTime == 0 ? BendaraData::KeyboardInputValue
                                    : MeanRamp(before, follower.Time, rampTime, -1, 1);
  const float step = dt * (v / 100.0f) * value * follower.Speed;
  // The step is signed, negative while the clock is on the down key's side. InputGravity flips
  // IsForward and Reverse together, which leaves this comparison unchanged, while a dead end flips
  // Reverse alone. The held key then keeps driving the follower in its new direction: with both
  // flags true, the up key lowers Distance.
  follower.Distance += follower.IsForward != follower.Reverse ? step : -step;
}

void SimpleFollowerAnim::InputGravity(BendaraData& bendaraData, Follower& follower, float dt) {
  const float rampTime = follower.TimeToReachFullSpeed;
  const float brake = (follower.BrakesForce + 1) * dt;
  float& clock = follower.Time;
  switch (bendaraData.KeyboardDirection) {
    case KeyboardDirection::Forward:
      // The turn waits until the clock is back at 0 or above, so the follower brakes first. With a
      // clock of -1, BrakesForce 3 and dt 0.1, brake is 0.4 and the clock goes -0.6, -0.2, 0.2;
      // the flags flip on the step after that.
      if (!follower.IsForward && clock >= 0) {
        follower.IsForward = true;
        follower.Reverse = !follower.Reverse;
      }
      if (rampTime == 0) {
        BendaraData::KeyboardInputValue = 1;
        return;
      }
      if (clock < 0)
        clock += brake;
      else if (clock < rampTime)
        clock += dt;
      break;
    case KeyboardDirection::Backward:
      if (follower.IsForward && clock <= 0) {
        follower.IsForward = false;
        follower.Reverse = !follower.Reverse;
      }
      if (rampTime == 0) {
        BendaraData::KeyboardInputValue = -1;
        return;
      }
      if (clock > 0)
        clock -= brake;
      else if (clock > -rampTime)
        clock -= dt;
      break;
    default:
      if (rampTime == 0) {
        BendaraData::KeyboardInputValue = 0;
        return;
      }
      if (follower.IsForward && clock > 0)
        clock = std::max(0.0f, clock - dt);
      else if (!follower.IsForward && clock < 0)
        clock = std::min(0.0f, clock + dt);
      break;
  }
  BendaraData::KeyboardInputValue = engine::Mathf::Clamp(clock / rampTime, -1.0f, 1.0f);
}

void SimpleFollowerAnim::TransformFollower(Follower& follower) {
  engine::GameObject* go = follower.FollowerGO.get();
  if (!go) return;
  engine::Transform* t = go->transform();
  Vector3 p = follower.DistanceData.Position;
  // A local offset runs along the object's axes as they were before this step turns it.
  p += follower.SpaceType == SpaceType::World ? follower.Position
                                              : t->rotation() * follower.Position;
  const Quaternion offset = Quaternion::Euler(follower.Rotation);
  t->SetPositionAndRotation(
      p, follower.LockRotation == Switch::On ? offset : follower.DistanceData.Rotation * offset);
  if (follower.Projection == Switch::On) Projection(follower);
}

void SimpleFollowerAnim::Projection(Follower& follower) {
  engine::Transform* origin = follower.RaysOrigin.get();
  engine::GameObject* go = follower.FollowerGO.get();
  if (!origin || !go) return;
  engine::Transform* t = go->transform();
  engine::RaycastHit hit;
  follower.GroundDetected = engine::Physics::Raycast(
      origin->position(), Vector3::down(), follower.GroundRayLength, follower.LayerMask, hit);
  if (follower.GroundDetected) {
    const Vector3 forward = follower.DistanceData.Rotation * Vector3::forward();
    if (follower.OverrideSplineNormals == Switch::On) {
      const Vector3 up = follower.DistanceData.Rotation * Vector3::up();
      const Vector3 n = hit.normal;
      // The double cross product gives a heading square to the ground normal that follows the
      // spline. With forward (0, 0, 1) and both up and n (0, 1, 0), the inner product is (-1, 0,
      // 0) and the outer one (0, 0, 1).
      t->SetPositionAndRotation(
          hit.point, Quaternion::LookRotation(Vector3::Cross(n, Vector3::Cross(forward, up)), n));
    } else {
      t->SetPositionAndRotation(hit.point,
                                Quaternion::LookRotation({forward.x, 0, forward.z}, Vector3::up()));
    }
  }
  const bool blocked = engine::Physics::Raycast(
      origin->position(), origin->forward(), follower.ObstacleRayLength, follower.LayerMask, hit);
  if (blocked) {
    // Cleared on each blocked step, because the keyboard rules keep moving the clock meanwhile;
    // the ramp then starts from rest once the way is free. The events fire only when the flag
    // changes.
    follower.Time = 0;
    if (!follower.ObstacleDetected) {
      follower.ObstacleDetected = true;
      follower.IDLEEvent.Invoke();
    }
  } else if (follower.ObstacleDetected) {
    follower.ObstacleDetected = false;
    follower.OnMoveEvent.Invoke();
  }
}

bool SimpleFollowerAnim::DistanceCheck(const BendaraData& bendaraData, const Follower& follower) {
  const Branch* branch = bendaraData.DictBranches.Find(follower._BranchKey);
  if (!branch) return false;
  // Only the end being headed for counts, so a follower at distance 0 moving forward is not sent
  // into the fork code at its start.
  return follower.Reverse ? follower.Distance <= 0 : follower.Distance >= branch->Length;
}

void SimpleFollowerAnim::IsAtBranchFork(BendaraData& bendaraData, Follower& follower) {
  const Branch* branch = bendaraData.DictBranches.Find(follower._BranchKey);
  if (!branch || branch->Nodes.empty()) return;
  BranchPicking(bendaraData, follower, follower.Reverse ? branch->FirstNode() : branch->LastNode());
}

void SimpleFollowerAnim::BranchPicking(BendaraData& bendaraData, Follower& follower,
                                       const NodePtr& node) {
  if (!node || !node->SharedNodeData) return;
  const bool smooth = node->SharedNodeData->_Type == NodeType::Smooth;
  std::vector<int> candidates;
  for (int key : node->SharedNodeData->ConnectedBranches) {
    if (key == follower._BranchKey) continue;
    const Branch* branch = bendaraData.DictBranches.Find(key);
    if (!branch) continue;
    // At a smooth node an open branch qualifies only if it carries on through the opposite handle
    // and has a second node to head for. Closed branches and other node types skip this test.
    if (smooth && !branch->Close &&
        (!IsBranchValid(bendaraData, follower._BranchKey, key, node) || branch->Nodes.size() < 2))
      continue;
    candidates.push_back(key);
  }
  int chosen = follower._BranchKey;
  if (follower._FollowerAnimation == FollowerAnimation::Keyboard)
    chosen = Keyboard_Branch_Picking(bendaraData, follower, node, candidates);
  else if (!candidates.empty())
    chosen = candidates[SplineRandom::Range(static_cast<int>(candidates.size()))];
  SetFollower_BranchKey(bendaraData, node, follower, chosen);
}

bool SimpleFollowerAnim::IsBranchValid(const BendaraData& bendaraData, int previous_BranchKey,
                                       int new_BranchKey, const NodePtr& node) {
  if (!node) return false;
  const int i = node->LocalIndex(bendaraData, previous_BranchKey);
  const int j = node->LocalIndex(bendaraData, new_BranchKey);
  // LocalIndex also gives -1 for a key missing from the map, so past this line both lookups and
  // both indexes hold.
  if (i < 0 || j < 0) return false;
  const Node& r1 = *bendaraData.DictBranches.at(previous_BranchKey).Nodes[i];
  const Node& r2 = *bendaraData.DictBranches.at(new_BranchKey).Nodes[j];
  const bool sameHandle = r1.Point1.get() == r2.Point1.get();
  // Point1 faces the previous node, so a branch ending here arrives by Point1 and one starting
  // here leaves by Point2. End to start therefore needs the same Point1 in both records, while two
  // ends or two starts need different ones.
  return (i == 0) == (j == 0) ? !sameHandle : sameHandle;
}

int SimpleFollowerAnim::PickByDirection(const BendaraData& bendaraData, const NodePtr& node,
                                        const std::vector<int>& candidates, Vector3 direction,
                                        int fallback) {
  int best = fallback;
  float bestAngle = std::numeric_limits<float>::infinity();
  for (int key : candidates) {
    const Branch* branch = bendaraData.DictBranches.Find(key);
    if (!branch) continue;
    Vector3 out;
    // The direction is taken from the node to its neighbour, which for a branch met at its last
    // node means backwards along it, the way the follower would travel.
    const std::size_t n = branch->Nodes.size();
    if (n >= 2 && SameNode(branch->FirstNode(), node))
      out = NodePosition(branch->Nodes[1]) - NodePosition(branch->Nodes[0]);
    else if (n >= 2 && SameNode(branch->LastNode(), node))
      out = NodePosition(branch->Nodes[n - 2]) - NodePosition(branch->Nodes[n - 1]);
    const float angle = Vector3::Angle(direction, out);
    if (angle < bestAngle) {
      bestAngle = angle;
      best = key;
    }
  }
  return best;
}

int SimpleFollowerAnim::Keyboard_Branch_Picking(const BendaraData& bendaraData,
                                                const Follower& follower, const NodePtr& node,
                                                const std::vector<int>& candidates) {
  Vector3 axis = Vector3::forward();
  if (KeyHeld(bendaraData.RightKey))
    axis = Vector3::right();
  else if (KeyHeld(bendaraData.LeftKey))
    axis = Vector3::left();
  return PickByDirection(bendaraData, node, candidates, follower.DistanceData.Rotation * axis,
                         follower._BranchKey);
}

float SimpleFollowerAnim::Overshoot(const Follower& follower, float length) {
  if (follower.Distance > length) return follower.Distance - length;
  if (follower.Distance < 0) return -follower.Distance;
  return 0;
}

float SimpleFollowerAnim::RoundLoop(float overshoot, float length) {
  return length > 0 ? std::fmod(overshoot, length) : 0.0f;
}

void SimpleFollowerAnim::SetFollower_BranchKey(BendaraData& bendaraData, const NodePtr& node,
                                               Follower& follower, int branchKey) {
  const Branch* current = bendaraData.DictBranches.Find(follower._BranchKey);
  const Branch* next = bendaraData.DictBranches.Find(branchKey);
  if (!next) return;
  const float o = current ? Overshoot(follower, current->Length) : 0.0f;
  const int old = follower._BranchKey;
  follower._BranchKey = branchKey;
  const float length = next->Length;
  if (branchKey != old) {
    // Entry by the first node runs forwards from 0, otherwise backwards from the end: an overshoot
    // of 0.4 onto a length of 6 gives 0.4 or 5.6. Both fields are set before the events, so
    // handlers see the new state.
    if (SameNode(next->FirstNode(), node)) {
      follower.Reverse = false;
      follower.Distance = o;
      EventClass::EventsBranchTriggering(follower, branchKey, Branch_Fork::Beginning);
    } else {
      follower.Reverse = true;
      follower.Distance = length - o;
      EventClass::EventsBranchTriggering(follower, branchKey, Branch_Fork::End);
    }
  } else if (next->Close) {
    // Round the loop: the end of the closing segment is the start again.
    const float w = RoundLoop(o, length);
    // Reverse is kept. On a length of 10, -0.4 at the first node becomes 9.6, and 10.4 at a
    // different last node becomes 0.4.
    follower.Distance = SameNode(next->FirstNode(), node) ? length - w : w;
  } else {
    // A dead end: turn back, carrying what went past the end back along the branch, so where
    // the follower is does not depend on the frame length. A step longer than the branch
    // bounces off the other end too, and may come back round to this one.
    const float w = RoundLoop(o, 2 * length);
    const bool bouncedTwice = w > length;
    if (!bouncedTwice) follower.Reverse = !follower.Reverse;
    const float along = bouncedTwice ? w - length : w;  // from the end it leaves now
    follower.Distance = follower.Reverse ? length - along : along;
  }
}

}  // namespace Tarnwick
