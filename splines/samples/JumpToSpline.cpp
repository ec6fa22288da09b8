#include "splines/samples/JumpToSpline.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace Tarnwick {

using engine::Input;
using engine::KeyCode;

void JumpToSpline::Awake() { animation_ = GetComponent<CharacterAnimation>(); }

Tarnwick::Follower* JumpToSpline::Follower() const {
  Tarnwick::SimpleFollowersClass* path = SimpleFollowersClass.get();
  return path ? path->FollowerAt(0) : nullptr;
}

void JumpToSpline::MoveToGate() {
  if (Tarnwick::Follower* f = Follower()) f->FollowerGO = gameObject();
}

namespace {

bool AnyKeyDown() {
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (Input::GetKeyDown(static_cast<KeyCode>(k))) return true;
  return false;
}

}  // namespace

void JumpToSpline::FixedUpdate() {
  engine::Transform* self = transform();
  Tarnwick::Follower* f = Follower();
  if (f && In && engine::Vector3::Distance(self->position(), In->transform()->position()) <= 1) {
    if (f->Animation == Switch::Off) f->Animation = Switch::On;
    MoveToGate();
  }
  if (f) {
    const Tarnwick::BendaraData* data = SimpleFollowersClass->Data();
    const Branch* path = data ? data->DictBranches.Find(0) : nullptr;
    // The end of the path: past either end, or turned back at its far end (a follower carries
    // what went past a dead end back along the branch, so its distance never stays outside).
    if (path && (f->Distance > path->Length || f->Distance < 0 || f->Reverse)) {
      f->Animation = Switch::Off;
      f->Distance = 0;
      f->Reverse = false;
    }
  }
  self->Rotate({0, Input::GetAxis("Horizontal") * RotationSpeed, 0});
  CharacterAnimation* animation = animation_.get();
  if (Input::GetKey(KeyCode::UpArrow)) {
    if (animation) animation->Run();
    self->Translate(self->forward() * speed * engine::Time::fixedDeltaTime());
  } else if (!AnyKeyDown()) {
    if (animation) animation->Idle();
  }
}

}  // namespace Tarnwick
