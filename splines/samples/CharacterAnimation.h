#pragma once
// A walking character's two moves, run and idle, played on its limbs in code: while running the
// legs and arms swing and the body bobs at `stepsPerSecond`; idle eases them back to rest.
// Depends on: engine/core.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Tarnwick {

class CharacterAnimation : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> body, leftLeg, rightLeg, leftArm,
      rightArm;              // (scene, each optional)
  float stride = 35;         // leg swing each way, degrees
  float stepsPerSecond = 3;  // full swings per second
  float bob = 0.08f;         // body lift at each step, drawing units

  void Run() { running_ = true; }
  void Idle() { running_ = false; }
  bool running() const { return running_; }

  void Start() override;
  void Update() override;

  template <class Archive> void Reflect(Archive& a) {
    a("body", body);
    a("leftLeg", leftLeg);
    a("rightLeg", rightLeg);
    a("leftArm", leftArm);
    a("rightArm", rightArm);
    a("stride", stride);
    a("stepsPerSecond", stepsPerSecond);
    a("bob", bob);
  }

 private:
  bool running_ = false;
  float phase_ = 0;   // radians
  float weight_ = 0;  // 0 at rest, 1 in full stride
  engine::Vector3 bodyRest_;
};

}  // namespace Tarnwick
