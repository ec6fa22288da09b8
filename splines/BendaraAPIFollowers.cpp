// The follower operations of BendaraAPI.
#include <algorithm>

#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"
#include "splines/SimpleFollowersClass.h"

namespace Tarnwick {

namespace {

// Keeps a spline's followers in a SimpleFollowersClass component on the spline's own scene object,
// and reads and writes the fields of single followers. Creating and deleting both go through
// FollowersOf, which looks the component up and adds it when there is none, so a delete can add
// one too. The setters only store the value they are given, with no range check and no other
// effect here.
SimpleFollowersClass* FollowersOf(BendaraData& data) {
  Bendara* owner = data.Bendara.get();
  if (!owner) return nullptr;
  SimpleFollowersClass* followers = owner->GetComponent<SimpleFollowersClass>();
  return followers ? followers : owner->gameObject()->AddComponent<SimpleFollowersClass>();
}

}  // namespace

FollowerPtr BendaraAPI::Follower_Create(BendaraData& bendaraData) {
  SimpleFollowersClass* followers = FollowersOf(bendaraData);
  if (!followers) return nullptr;
  auto follower = std::make_shared<Follower>();
  // The list and the caller share one object, so settings made later through the returned pointer
  // reach the component's follower as well.
  followers->Followers.push_back(follower);
  return follower;
}

void BendaraAPI::Follower_Delete(BendaraData& bendaraData, const FollowerPtr& follower) {
  SimpleFollowersClass* followers = FollowersOf(bendaraData);
  if (!followers) return;
  auto& list = followers->Followers;
  // Matches by pointer, not by settings, so another follower with equal values stays. A pointer
  // that is not in the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), follower), list.end());
}

void BendaraAPI::Follower_Set_SceneObject(Follower& f, engine::GameObject* sceneObject) {
  f.FollowerGO = sceneObject;
}
engine::GameObject* BendaraAPI::Follower_Get_SceneObject(const Follower& f) {
  return f.FollowerGO.get();
}
void BendaraAPI::Follower_Set_Speed(Follower& f, float speed) { f.Speed = speed; }
float BendaraAPI::Follower_Get_Speed(const Follower& f) { return f.Speed; }
void BendaraAPI::Follower_Set_Distance(Follower& f, float distance) { f.Distance = distance; }
float BendaraAPI::Follower_Get_Distance(const Follower& f) { return f.Distance; }
void BendaraAPI::Follower_Set_Branch(Follower& f, int branchKey) { f._BranchKey = branchKey; }
int BendaraAPI::Follower_Get_Branch(const Follower& f) { return f._BranchKey; }
void BendaraAPI::Follower_Set_AnimationState(Follower& f, Switch animation) {
  f.Animation = animation;
}
Switch BendaraAPI::Follower_Get_AnimationState(const Follower& f) { return f.Animation; }
void BendaraAPI::Follower_Set_AnimationType(Follower& f, FollowerAnimation type) {
  f._FollowerAnimation = type;
}
FollowerAnimation BendaraAPI::Follower_Get_AnimationType(const Follower& f) {
  return f._FollowerAnimation;
}

}  // namespace Tarnwick
