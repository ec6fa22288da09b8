/*
 * Moves a row of wagons along a spline as one body. Each frame Follow updates the ramp clock, from
 * the keys or from elapsed time, and AnimationType turns the ramp into a single step, measured at
 * the head wagon and applied to each wagon it can place. A wagon that reaches an end of its branch
 * goes through Wagon_AtBranchFork, which loops it or hands it to the junction code. That code
 * reads trainHeadIndex_, which AnimationType must set first. Events run handlers in between, so
 * Runnable is asked again after them.
 */
#include "splines/TrainFollowerClass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "splines/BendaraAPI.h"
#include "splines/DistanceDataClass.h"
#include "splines/EventClass.h"
#include "splines/SimpleFollowerAnim.h"
#include "splines/SplineCreationClass.h"
#include "splines/SplineRandom.h"

namespace Tarnwick {

using engine::Vector3;
using Anim = SimpleFollowerAnim;

// Train data that is already present is kept; only an absent train is created, on the spline's
// first branch, or on key 0 without a spline or branches.
void TrainFollowerClass::OnEnable() {
  if (!Train) {
    Train.emplace();
    const Tarnwick::BendaraData* data = Data();
    Train->_BranchKey = data && !data->DictBranches.empty() ? data->DictBranches.FirstKey() : 0;
  }
  Subscribe(SplineCreationClass::Update_Spline, &TrainFollowerClass::OnSplineUpdated);
  Subscribe(BendaraAPI::Branch_Deleted, &TrainFollowerClass::OnBranchDeleted);
}

// A spline on the same object replaces one set in the scene. Train must exist by now, which
// OnEnable sees to.
void TrainFollowerClass::Start() {
  if (auto* own = GetComponent<Tarnwick::Bendara>()) BendaraData = own;
  if (!BendaraData)
    engine::Log::Warning(
        "spline",
        "TrainFollowerClass on \"" + gameObject()->name +
            "\": no spline (Bendara) on the object or set in the scene; the train stays still");
  Train->Time = 0;
}

void TrainFollowerClass::Update() { Follow(engine::Time::deltaTime()); }

Tarnwick::BendaraData* TrainFollowerClass::Data() const {
  Tarnwick::Bendara* spline = BendaraData.get();
  return spline ? &spline->BendaraData : nullptr;
}

bool TrainFollowerClass::Runnable() {
  Tarnwick::BendaraData* data = Data();
  if (!Train || Train->Animation != Switch::On || Train->Wagons.empty() || !data) return false;
  return Anim::UsableBranch(*data, *Train, "train") != nullptr;
}

void TrainFollowerClass::Follow(float dt) {
  if (!Runnable()) return;
  Tarnwick::Train& train = *Train;
  const float rampTime = train.TimeToReachFullSpeed;
  // Kept from before the update so that MeanRamp gets the clock at both ends of the frame.
  const float before = train.Time;
  float ramp = 1;
  if (train._FollowerAnimation == FollowerAnimation::Keyboard) {
    // The keys are read before the wagons move, so a press moves the train in the same frame.
    Keys();
    InputGravity(dt);
    const bool held = Data()->KeyboardDirection != KeyboardDirection::None;
    (held ? train.OnMoveEvent : train.IDLEEvent).Invoke();
    for (std::size_t i = 0; i < train.Events.size(); ++i)
      if (train.Events[i].Event_Type == Event_Type::OnKeyPressed &&
          Anim::KeyReleased(train.Events[i].EventKey))
        train.Events[i].CustomEvent.Invoke();
    if (!Runnable()) return;
    ramp = rampTime == 0 ? BendaraData::KeyboardInputValue
                         : Anim::MeanRamp(before, train.Time, rampTime, -1, 1);
  } else if (rampTime != 0) {
    // One clock for the whole train, advanced once a frame: every wagon takes the same step.
    if (rampTime > train.Time) train.Time += dt;
    ramp = Anim::MeanRamp(before, train.Time, rampTime, 0, 1);
  }
  AnimationType(dt, ramp);
}

// Up wins when both keys are held.
void TrainFollowerClass::Keys() {
  Tarnwick::BendaraData& data = *Data();
  if (Anim::KeyHeld(data.UpKey))
    data.KeyboardDirection = KeyboardDirection::Forward;
  else if (Anim::KeyHeld(data.DownKey))
    data.KeyboardDirection = KeyboardDirection::Backward;
  else
    data.KeyboardDirection = KeyboardDirection::None;
}

// The clock is signed: near -TimeToReachFullSpeed at full backward speed, near
// +TimeToReachFullSpeed at full forward speed. Pressing against the motion brakes at BrakesForce +
// 1 times the normal rate: with BrakesForce 3 and dt 0.02 the clock moves by 0.08. The direction
// flips only once the clock has reached or crossed zero: from -0.05 a Forward press gives 0.03,
// and the next frame with the key held turns the train.
void TrainFollowerClass::InputGravity(float dt) {
  Tarnwick::BendaraData* data = Data();
  if (!data || !Train) return;
  Tarnwick::Train& train = *Train;
  const float rampTime = train.TimeToReachFullSpeed;
  const float brake = (train.BrakesForce + 1) * dt;
  float& clock = train.Time;
  // IsForward and every wagon's Reverse flip together, so the comparison IsForward != Reverse
  // keeps its value and the sign of the ramp alone reverses the motion. Reverse then tells again
  // which end of the branch a wagon is heading for.
  auto turn = [&train](bool forward) {
    train.IsForward = forward;
    for (Follower& wagon : train.Wagons) wagon.Reverse = !wagon.Reverse;
  };
  switch (data->KeyboardDirection) {
    case KeyboardDirection::Forward:
      if (!train.IsForward && clock >= 0) turn(true);
      // Without a ramp time the value jumps to its limit; returning here also avoids the division
      // by rampTime at the end.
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
      if (train.IsForward && clock <= 0) turn(false);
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
      // With no key held the clock runs down at the normal rate and stops exactly at zero.
      clock = clock > 0 ? std::max(0.0f, clock - dt) : std::min(0.0f, clock + dt);
      break;
  }
  BendaraData::KeyboardInputValue = engine::Mathf::Clamp(clock / rampTime, -1.0f, 1.0f);
}

// With dt and rampValue both 0, the wagons are placed on the curve without moving, and no fork is
// handled.
void TrainFollowerClass::AnimationType(float dt, float rampValue) {
  Tarnwick::BendaraData& data = *Data();
  Tarnwick::Train& train = *Train;
  const int count = static_cast<int>(train.Wagons.size());
  trainHeadIndex_ = train.IsForward ? count - 1 : 0;
  Follower& head = train.Wagons[trainHeadIndex_];
  const Branch* headBranch = Anim::UsableBranch(data, head, "wagon");
  if (!headBranch) return;
  DistanceDataClass::DataExtraction(data, head, head.IsForward, false);
  const int index =
      std::clamp(head.DistanceData.Index, 0, static_cast<int>(headBranch->Speed.size()) - 1);
  const float speedFactor = headBranch->Speed[index] / 100.0f;
  const bool keyboard = train._FollowerAnimation == FollowerAnimation::Keyboard;
  // With dt 0.02, full ramp, Speed 5 and a vertex speed of 50 the step is 0.05.
  float step = dt * rampValue * train.Speed * speedFactor;
  // An open dead end is a buffer stop: the head stops on it and the train with it, keeping its
  // spacing. Running the distances on past it would pile every wagon onto the end point and
  // leave the train unmoving, when backed out, for as long as it was pushed.
  const float headMove =
      keyboard ? (train.IsForward != head.Reverse ? step : -step) : (head.Reverse ? -step : step);
  const NodePtr ahead = headMove > 0 ? headBranch->LastNode() : headBranch->FirstNode();
  if (headMove != 0 && !headBranch->Close && ahead && !ahead->IsShared()) {
    // With Length 10, the head at 9.98 and a move of 0.05, room is 0.02 and the step is scaled by
    // 0.4; scaling keeps its sign.
    const float room =
        std::max(0.0f, headMove > 0 ? headBranch->Length - head.Distance : head.Distance);
    if (std::fabs(headMove) > room) step *= room / std::fabs(headMove);
  }
  for (int i = 0; i < static_cast<int>(train.Wagons.size()); ++i) {
    Follower& wagon = train.Wagons[i];
    if (!wagon.FollowerGO || !Anim::UsableBranch(data, wagon, "wagon")) continue;
    DistanceDataClass::DataExtraction(data, wagon, train.IsForward, false);
    if (keyboard)
      wagon.Distance += train.IsForward != wagon.Reverse ? step : -step;
    else
      wagon.Distance += wagon.Reverse ? -step : step;
    Anim::TransformFollower(wagon);
    if (dt != 0 && Anim::DistanceCheck(data, wagon)) Wagon_AtBranchFork(i);
    // Event handlers may have changed the train.
    if (!Runnable()) return;
  }
}

void TrainFollowerClass::Wagon_AtBranchFork(int wagonIndex) {
  Tarnwick::BendaraData& data = *Data();
  Follower& wagon = Train->Wagons[wagonIndex];
  const Branch* branch = data.DictBranches.Find(wagon._BranchKey);
  if (!branch || branch->Nodes.empty()) return;
  const NodePtr node = wagon.Reverse ? branch->FirstNode() : branch->LastNode();
  if (node->IsShared()) {
    Wagon_BranchPicking(wagonIndex, node);
  } else if (branch->Close) {
    // A loop of length 10 overrun by 0.3 puts the wagon at 0.3 when it left by the last node, or
    // at 9.7 when it left by the first.
    const float o = Anim::RoundLoop(Anim::Overshoot(wagon, branch->Length), branch->Length);
    wagon.Distance = SameNode(node, branch->LastNode()) ? o : branch->Length - o;
  }
  // An open dead end: the head stops on it (see AnimationType).
}

void TrainFollowerClass::Wagon_BranchPicking(int wagonIndex, const NodePtr& node) {
  Tarnwick::BendaraData& data = *Data();
  Tarnwick::Train& train = *Train;
  const int own = train.Wagons[wagonIndex]._BranchKey;
  const std::vector<int>& connected = node->SharedNodeData->ConnectedBranches;
  std::vector<int> candidates;
  const bool smooth = node->SharedNodeData->_Type == NodeType::Smooth;
  for (int key : connected) {
    const Branch* branch = data.DictBranches.Find(key);
    if (!branch) continue;
    // At a Smooth junction the branch just travelled, branches of fewer than two nodes and those
    // IsBranchValid rejects are dropped; at other types every connected branch found in the map
    // stays, the wagon's own included.
    if (smooth &&
        (key == own || branch->Nodes.size() <= 1 || !Anim::IsBranchValid(data, own, key, node)))
      continue;
    candidates.push_back(key);
  }
  const bool isHead = wagonIndex == trainHeadIndex_;
  int key = own;
  // The wagon ahead is the neighbour towards the head; copying its branch keeps the train together
  // when the head's choice was random.
  const int ahead = train.IsForward ? wagonIndex + 1 : wagonIndex - 1;
  const bool aheadHere = ahead >= 0 && ahead < static_cast<int>(train.Wagons.size()) &&
                         std::find(connected.begin(), connected.end(),
                                   train.Wagons[ahead]._BranchKey) != connected.end();
  if (!isHead && aheadHere)
    key = train.Wagons[ahead]._BranchKey;
  else
    // The head, or a wagon whose leader has already gone beyond this junction: choose here.
    key = Train_Head_Set_BranchKey(wagonIndex, node, candidates);
  Wagon_Set_BranchKey(wagonIndex, node, key, isHead);
}

int TrainFollowerClass::Train_Head_Set_BranchKey(int wagonIndex, const NodePtr& node,
                                                 const std::vector<int>& connectedBranches) {
  if (Train->_FollowerAnimation == FollowerAnimation::Keyboard)
    return Keyboard_Branch_Picking(wagonIndex, node, connectedBranches);
  // Keeping its own key makes Wagon_Set_BranchKey send the wagon back the way it came: at the last
  // node of a branch of length 10, with an overshoot of 0.2, Distance becomes 9.8 and Reverse
  // true.
  if (connectedBranches.empty()) return Train->Wagons[wagonIndex]._BranchKey;
  return connectedBranches[SplineRandom::Range(static_cast<int>(connectedBranches.size()))];
}

int TrainFollowerClass::Keyboard_Branch_Picking(int wagonIndex, const NodePtr& node,
                                                const std::vector<int>& connectedBranches) {
  const Tarnwick::BendaraData& data = *Data();
  const Tarnwick::Train& train = *Train;
  const Follower& wagon = train.Wagons[wagonIndex];
  // Left and right as seen from the way the train travels.
  Vector3 axis = train.IsForward ? Vector3::forward() : Vector3::back();
  if (Anim::KeyHeld(data.RightKey))
    axis = train.IsForward ? Vector3::right() : Vector3::left();
  else if (Anim::KeyHeld(data.LeftKey))
    axis = train.IsForward ? Vector3::left() : Vector3::right();
  return Anim::PickByDirection(data, node, connectedBranches, wagon.DistanceData.Rotation * axis,
                               wagon._BranchKey);
}

void TrainFollowerClass::Wagon_Set_BranchKey(int wagonIndex, const NodePtr& node, int branchKey,
                                             bool isTrain) {
  Tarnwick::BendaraData& data = *Data();
  Tarnwick::Train& train = *Train;
  Follower& wagon = train.Wagons[wagonIndex];
  const Branch* current = data.DictBranches.Find(wagon._BranchKey);
  const Branch* next = data.DictBranches.Find(branchKey);
  if (!next) return;
  // Taken while the wagon's _BranchKey, Reverse and Distance still describe the old branch.
  const float o = current ? Anim::Overshoot(wagon, current->Length) : 0.0f;
  wagon._BranchKey = branchKey;
  Branch_Fork fork = Branch_Fork::Beginning;
  // Entering at the last node means travelling towards the first: an overshoot of 0.3 on a branch
  // of length 8 gives 7.7. Otherwise the wagon starts at 0.3.
  if (SameNode(next->LastNode(), node)) {
    wagon.Reverse = true;
    wagon.Distance = next->Length - o;
    fork = Branch_Fork::End;
  } else {
    wagon.Reverse = false;
    wagon.Distance = o;
  }
  // Following wagons stop here, so the branch events fire for the head's change of branch and not
  // once per wagon.
  if (!isTrain) return;
  // The train is where its head is, so that deleting that branch moves the train.
  train._BranchKey = branchKey;
  EventClass::EventsBranchTriggering(train, branchKey, fork);
}

void TrainFollowerClass::OnSplineUpdated(Node*) {
  // Back onto the resampled curve, without a step.
  if (Runnable()) AnimationType(0, 0);
}

void TrainFollowerClass::OnBranchDeleted(int branchKey) {
  Tarnwick::BendaraData* data = Data();
  // Raised for every spline; a key still in this map was deleted elsewhere.
  if (!data || !Train || data->DictBranches.ContainsKey(branchKey)) return;
  Tarnwick::Train& train = *Train;
  // The train's key is replaced first because the wagons below copy it.
  if (train._BranchKey == branchKey)
    train._BranchKey = data->DictBranches.empty() ? 0 : data->DictBranches.LastKey();
  // Wagons elsewhere keep their places; those on the lost branch join the train's.
  for (Follower& wagon : train.Wagons)
    if (wagon._BranchKey == branchKey) wagon._BranchKey = train._BranchKey;
  EventClass::ForgetBranch(train, branchKey);
  if (Runnable()) AnimationType(0, 0);
}

}  // namespace Tarnwick
