#pragma once
// Sample: operations for user-interface controls (a drop-down, buttons, a slider) wired in the
// scene, each on the follower selected in a SimpleFollowersClass.
// Depends on: splines.
#include "engine/core/Behaviour.h"
#include "splines/SimpleFollowersClass.h"

namespace Tarnwick {

class FollowerEventMethods : public engine::Behaviour {
 public:
  engine::Ref<Tarnwick::SimpleFollowersClass> SimpleFollowersClass;  // (scene)

  void SelectFollower(int followerIndex);
  // True: the follower moves; false: it stops where it is.
  void MoveStopFollower(bool value);
  void SetSpeed(float Speed);        // units per second at vertex speed 100
  void SetDistance(float Distance);  // from the branch start
  // Puts the follower at the start of branch `Index`.
  void GoToNewBranch(int Index);
  void Test();

  template <class Archive> void Reflect(Archive& a) {
    a("SimpleFollowersClass", SimpleFollowersClass);
  }

 private:
  Follower* Selected() const;
};

}  // namespace Tarnwick
