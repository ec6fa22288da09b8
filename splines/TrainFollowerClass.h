#pragma once
// The component that drives one train along the spline of its own object every frame: the head
// wagon (last while the train goes forward, first otherwise) chooses at forks, every other wagon
// takes the branch of the wagon ahead of it, and all wagons advance by the same step. Keyboard
// trains ramp up and brake on the train's own clock.
// Depends on: splines (Bendara, SimpleFollowerAnim), engine/core.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "splines/Bendara.h"
#include "splines/Train.h"

namespace Tarnwick {

class TrainFollowerClass : public engine::Behaviour {
 public:
  engine::Ref<Tarnwick::Bendara> BendaraData;  // (scene) the spline; its own object's at start
  std::optional<Tarnwick::Train> Train;        // created with the defaults when enabled without one

  void OnEnable() override;
  void Start() override;
  void Update() override;

  // One step of `dt` seconds for the whole train.
  void Follow(float dt);
  Tarnwick::BendaraData* Data() const;
  int TrainHeadIndex() const { return trainHeadIndex_; }

  // The train's keyboard ramp: like a follower's, but a change of direction turns every wagon
  // round, and without a key the clock runs back to 0 without crossing it.
  void InputGravity(float dt);
  void Wagon_AtBranchFork(int wagonIndex);
  void Wagon_BranchPicking(int wagonIndex, const NodePtr& currentWagonSharedNode);
  int Train_Head_Set_BranchKey(int wagonIndex, const NodePtr& currentWagonSharedNode,
                               const std::vector<int>& connectedBranches);
  int Keyboard_Branch_Picking(int wagonIndex, const NodePtr& currentWagonSharedNode,
                              const std::vector<int>& connectedBranches);
  void Wagon_Set_BranchKey(int wagonIndex, const NodePtr& currentWagonSharedNode, int branchKey,
                           bool isTrain);

  template <class Archive> void Reflect(Archive& a) {
    a("BendaraData", BendaraData);
    a("Train", Train);
  }

 private:
  void OnSplineUpdated(Node* node);
  void OnBranchDeleted(int branchKey);
  // Moves the wagons; `dt` 0 only puts them back on the spline.
  void AnimationType(float dt, float rampValue);
  void Keys();
  bool Runnable();
  int trainHeadIndex_ = 0;
};

}  // namespace Tarnwick
