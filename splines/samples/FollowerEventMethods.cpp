/*
 * The operations look up the selected follower afresh through Selected() and do nothing when there
 * is none. The selection is not kept here but in the SimpleFollowersClass, so SelectFollower
 * changes it for other users of that object too.
 */
#include "splines/samples/FollowerEventMethods.h"

#include "engine/core/Log.h"

namespace Tarnwick {

Follower* FollowerEventMethods::Selected() const {
  Tarnwick::SimpleFollowersClass* followers = SimpleFollowersClass.get();
  return followers ? followers->FollowerAt(followers->_FollowerIndex) : nullptr;
}

void FollowerEventMethods::SelectFollower(int followerIndex) {
  if (Tarnwick::SimpleFollowersClass* followers = SimpleFollowersClass.get())
    followers->_FollowerIndex = followerIndex;
}

void FollowerEventMethods::MoveStopFollower(bool value) {
  if (Follower* f = Selected()) f->Animation = value ? Switch::On : Switch::Off;
}

void FollowerEventMethods::SetSpeed(float Speed) {
  if (Follower* f = Selected()) f->Speed = Speed;
}

void FollowerEventMethods::SetDistance(float Distance) {
  if (Follower* f = Selected()) f->Distance = Distance;
}

void FollowerEventMethods::GoToNewBranch(int Index) {
  if (Follower* f = Selected()) {
    // The old distance was measured along the previous branch, so it starts again from zero.
    f->_BranchKey = Index;
    f->Distance = 0;
  }
}

void FollowerEventMethods::Test() { engine::Log::Info("spline", "Succes"); }

}  // namespace Tarnwick
