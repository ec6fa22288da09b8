#include "splines/SimpleFollowersClass.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "splines/BendaraAPI.h"
#include "splines/EventClass.h"
#include "splines/SimpleFollowerAnim.h"
#include "splines/SplineCreationClass.h"

namespace Tarnwick {

void SimpleFollowersClass::OnEnable() {
  Subscribe(SplineCreationClass::Update_Spline, &SimpleFollowersClass::OnSplineUpdated);
  Subscribe(BendaraAPI::Branch_Deleted, &SimpleFollowersClass::OnBranchDeleted);
}

void SimpleFollowersClass::Start() {
  BendaraData = GetComponent<Tarnwick::Bendara>();
  if (!BendaraData) {
    engine::Log::Warning("spline",
                         "SimpleFollowersClass on \"" + gameObject()->name +
                             "\": the object has no spline (Bendara); its followers stay still");
    return;
  }
  SplineCreationClass::UpdateAllBranches(BendaraData->BendaraData);
  _FollowerIndex = 0;
  for (const FollowerPtr& follower : Followers) {
    if (!follower) continue;
    if (follower->Animation == Switch::On) StartCoroutine(OnAwakeRoutine(follower));
    follower->Time = 0;
  }
}

void SimpleFollowersClass::Update() { FollowAll(engine::Time::deltaTime()); }

Tarnwick::BendaraData* SimpleFollowersClass::Data() const {
  Tarnwick::Bendara* spline = BendaraData.get();
  return spline ? &spline->BendaraData : nullptr;
}

Follower* SimpleFollowersClass::FollowerAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Followers.size())) return nullptr;
  return Followers[index].get();
}

void SimpleFollowersClass::FollowAll(float dt) {
  // Index loop with a local hold: an event handler may add or remove followers meanwhile.
  for (std::size_t i = 0; i < Followers.size(); ++i) {
    Tarnwick::BendaraData* data = Data();
    if (!data) return;
    const FollowerPtr follower = Followers[i];
    if (follower) SimpleFollowerAnim::Follow(*data, *follower, dt);
  }
}

void SimpleFollowersClass::PlaceAll() {
  for (std::size_t i = 0; i < Followers.size(); ++i) {
    Tarnwick::BendaraData* data = Data();
    if (!data) return;
    const FollowerPtr follower = Followers[i];
    if (follower) SimpleFollowerAnim::Place(*data, *follower);
  }
}

void SimpleFollowersClass::OnSplineUpdated(Node*) {
  // Resampling moves the curve, not the followers along it: they are put back on it at their
  // distance, without a step of their own (a spline projected every frame would otherwise move
  // them twice per frame).
  PlaceAll();
}

void SimpleFollowersClass::OnBranchDeleted(int branchKey) {
  Tarnwick::BendaraData* data = Data();
  // The event is raised for every spline; a key still in this map was deleted elsewhere.
  if (!data || data->DictBranches.ContainsKey(branchKey)) return;
  const int fallback = data->DictBranches.empty() ? 0 : data->DictBranches.LastKey();
  for (const FollowerPtr& follower : Followers) {
    if (!follower) continue;
    if (follower->_BranchKey == branchKey) follower->_BranchKey = fallback;
    EventClass::ForgetBranch(*follower, branchKey);
  }
  PlaceAll();
}

engine::Coroutine SimpleFollowersClass::OnAwakeRoutine(FollowerPtr follower) {
  follower->Animation = Switch::Off;
  follower->OnAwakeEvent.Invoke();
  // Without a delay the follower moves from its first frame on.
  if (follower->OnAwakeDelayTime > 0) co_await engine::WaitForSeconds{follower->OnAwakeDelayTime};
  if (follower->_FollowerAnimation == FollowerAnimation::Keyboard)
    follower->IDLEEvent.Invoke();
  else
    follower->OnMoveEvent.Invoke();
  follower->Animation = Switch::On;
}

void SimpleFollowersClass::OnDrawGizmosSelected() const {
  for (const FollowerPtr& follower : Followers) {
    if (!follower || follower->Animation != Switch::On || follower->Projection != Switch::On)
      continue;
    engine::Transform* origin = follower->RaysOrigin.get();
    if (!follower->FollowerGO || !origin) continue;
    const engine::Vector3 p = origin->position();
    engine::Debug::DrawLine(p, p - origin->up() * follower->GroundRayLength,
                            engine::Color(1, 0, 1, 1));
    engine::Debug::DrawLine(p, p + origin->forward() * follower->ObstacleRayLength,
                            engine::Color(1, 0, 0, 1));
  }
}

}  // namespace Tarnwick
