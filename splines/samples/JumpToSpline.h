#pragma once
// Sample: a character walked with the arrow keys (up to walk, left and right to turn) that
// steps onto a follower path: within 1 unit of the gate it becomes the first follower's object
// and rides the path; at the path's end the ride stops and the character walks on from there.
// Depends on: splines.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "splines/SimpleFollowersClass.h"
#include "splines/samples/CharacterAnimation.h"

namespace Tarnwick {

class JumpToSpline : public engine::Behaviour {
 public:
  float speed = 2;                     // walking, drawing units per second
  float RotationSpeed = 2;             // degrees per physics step at full left or right
  engine::Ref<engine::GameObject> In;  // (scene) the gate
  engine::Ref<Tarnwick::SimpleFollowersClass> SimpleFollowersClass;  // (scene) the path's followers

  void Awake() override;
  void FixedUpdate() override;
  // Makes this object the first follower's object.
  void MoveToGate();
  // The first follower of the path, or null.
  Tarnwick::Follower* Follower() const;

  template <class Archive> void Reflect(Archive& a) {
    a("speed", speed);
    a("RotationSpeed", RotationSpeed);
    a("In", In);
    a("SimpleFollowersClass", SimpleFollowersClass);
  }

 private:
  engine::Ref<CharacterAnimation> animation_;
};

}  // namespace Tarnwick
