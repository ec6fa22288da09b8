#pragma once
// The component that moves a list of followers along the spline of its own object every frame.
// At start every follower with Animation On runs its on-awake routine (OnAwakeEvent, a pause of
// OnAwakeDelayTime seconds, then IDLEEvent or OnMoveEvent) before it moves. When the spline is
// resampled the followers are put back on it; when a branch is deleted the followers on it move
// to the spline's last branch and their events forget it.
// Depends on: splines (Bendara, SimpleFollowerAnim), engine/core.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "splines/Bendara.h"
#include "splines/Follower.h"

namespace Tarnwick {

class SimpleFollowersClass : public engine::Behaviour {
 public:
  std::vector<FollowerPtr> Followers;
  engine::Ref<Tarnwick::Bendara> BendaraData;  // the spline of this object, taken at start
  int _FollowerIndex = 0;                      // the follower scripts work on

  void OnEnable() override;
  void Start() override;
  void Update() override;

  // One step of `dt` seconds for every follower, in list order.
  void FollowAll(float dt);
  // The spline's data, or null before start or when the object has no spline.
  Tarnwick::BendaraData* Data() const;
  // The follower at `index`, or null.
  Follower* FollowerAt(int index) const;
  // Editor-view drawing (shown by the debug overlay): the ground ray of each projected
  // follower in magenta, its obstacle ray in red.
  void OnDrawGizmosSelected() const;

  template <class Archive> void Reflect(Archive& a) { a("Followers", Followers); }

 private:
  void OnSplineUpdated(Node* node);
  void OnBranchDeleted(int branchKey);
  void PlaceAll();
  engine::Coroutine OnAwakeRoutine(FollowerPtr follower);
};

}  // namespace Tarnwick
