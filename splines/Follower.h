#pragma once
// One object moved along the branches of a spline, with its movement settings, its state across
// frames and its events. Held by SimpleFollowersClass (by shared_ptr, so a follower handed out by
// BendaraAPI stays valid while others are added) and, as wagons, by a Train.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "splines/BendaraEvent.h"
#include "splines/DistanceData.h"
#include "splines/FollowerEnums.h"
#include "splines/SplineEnums.h"

namespace Tarnwick {

struct Follower {
  engine::Ref<engine::Transform> LookAtTarget;  // kept for the scene files; nothing reads it
  int _BranchKey = 0;
  engine::Ref<engine::GameObject> FollowerGO;  // the object moved
  float Distance = 0;                          // from the branch's first vertex, drawing units
  float BrakesForce = 1;                       // extra ramp rate when the keyboard reverses
  float TimeToReachFullSpeed = 0;              // seconds; 0 is full speed at once
  float Time = 0;                              // ramp clock, seconds (negative while backing)
  FollowerAnimation _FollowerAnimation = FollowerAnimation::Random;
  engine::Vector3 Position;    // offset added to the placed position
  engine::Vector3 Rotation;    // Euler degrees, after (or, when locked, instead of) the spline's
  float Speed = 2.5f;          // drawing units per second at vertex speed 100
  float OnAwakeDelayTime = 0;  // seconds from the on-awake event to the start of motion
  bool IsForward = true;       // keyboard direction state
  bool Reverse = false;        // moving towards the branch's start
  Switch LockRotation = Switch::Off;
  Tarnwick::SpaceType SpaceType = Tarnwick::SpaceType::Local;
  Switch FlipDirection = Switch::On;    // keyboard followers face the way they travel
  Switch Animation = Switch::On;        // On: the follower moves
  Tarnwick::DistanceData DistanceData;  // last placement
  engine::Event<> OnMoveEvent;
  engine::Event<> IDLEEvent;
  engine::Event<> OnAwakeEvent;
  std::vector<BendaraEvent> Events;
  Switch Projection = Switch::Off;  // ground and obstacle rays
  Switch OverrideSplineNormals = Switch::Off;
  int LayerMask = 0;  // layers the rays hit
  engine::Ref<engine::Transform> RaysOrigin;
  bool GroundDetected = false;
  bool ObstacleDetected = false;
  float GroundRayLength = 10;    // drawing units
  float ObstacleRayLength = 10;  // drawing units
  int ToolBareSelection = 0;     // authoring only

  // Not persisted: the branch key last reported as unusable, so the warning comes once.
  int warnedBranchKey = kNoWarning;
  static constexpr int kNoWarning = -2147483647 - 1;

  template <class Archive> void Reflect(Archive& a) {
    a("LookAtTarget", LookAtTarget);
    a("_BranchKey", _BranchKey);
    a("FollowerGO", FollowerGO);
    a("Distance", Distance);
    a("BrakesForce", BrakesForce);
    a("TimeToReachFullSpeed", TimeToReachFullSpeed);
    a("Time", Time);
    a("_FollowerAnimation", _FollowerAnimation);
    a("Position", Position);
    a("Rotation", Rotation);
    a("Speed", Speed);
    a("OnAwakeDelayTime", OnAwakeDelayTime);
    a("IsForward", IsForward);
    a("Reverse", Reverse);
    a("LockRotation", LockRotation);
    a("SpaceType", SpaceType);
    a("FlipDirection", FlipDirection);
    a("Animation", Animation);
    a("DistanceData", DistanceData);
    a("OnMoveEvent", OnMoveEvent);
    a("IDLEEvent", IDLEEvent);
    a("OnAwakeEvent", OnAwakeEvent);
    a("Events", Events);
    a("Projection", Projection);
    a("OverrideSplineNormals", OverrideSplineNormals);
    a("LayerMask", LayerMask);
    a("RaysOrigin", RaysOrigin);
    a("GroundDetected", GroundDetected);
    a("ObstacleDetected", ObstacleDetected);
    a("GroundRayLength", GroundRayLength);
    a("ObstacleRayLength", ObstacleRayLength);
    a("ToolBareSelection", ToolBareSelection);
  }
};

using FollowerPtr = std::shared_ptr<Follower>;

}  // namespace Tarnwick
