/*
 * Run and Idle only flip a flag; each Update moves a weight toward 1 or 0 and scales both the
 * swing and the bob by it, so the pose blends in and out.
 */
#include "splines/samples/CharacterAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Tarnwick {

using engine::Quaternion;

void CharacterAnimation::Start() {
  if (engine::Transform* b = body.get()) bodyRest_ = b->localPosition();
}

void CharacterAnimation::Update() {
  const float dt = engine::Time::deltaTime();
  // A quarter second to fall into or out of stride.
  weight_ = engine::Mathf::MoveTowards(weight_, running_ ? 1.0f : 0.0f, dt * 4);
  // The phase stands still while idle, so the limbs settle from where they were.
  if (running_)
    phase_ = std::fmod(phase_ + dt * stepsPerSecond * 2 * engine::Mathf::PI, 2 * engine::Mathf::PI);
  const float swing = std::sin(phase_) * stride * weight_;
  auto pose = [](const engine::Ref<engine::Transform>& limb, float degrees) {
    if (engine::Transform* t = limb.get()) t->SetLocalRotation(Quaternion::Euler(degrees, 0, 0));
  };
  pose(leftLeg, swing);
  pose(rightLeg, -swing);
  pose(leftArm, -swing * 0.8f);
  pose(rightArm, swing * 0.8f);
  // The lift peaks at phase 0 and pi, when the limbs pass upright.
  if (engine::Transform* b = body.get())
    b->SetLocalPosition(bodyRest_ +
                        engine::Vector3{0, std::fabs(std::cos(phase_)) * bob * weight_, 0});
}

}  // namespace Tarnwick
