#pragma once
// The wizard's ragdoll: a copy of the wizard's skeleton that takes over the wizard's pose.
// Depends on: engine/core.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class RagdollController : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> root;  // the ragdoll's root bone (template)

  // Copies the pose of the skeleton under `otherRoot` onto this ragdoll, bone by bone in world
  // rotation, pairing children by index. The two skeletons are expected to have the same shape;
  // where they don't, the bones without a partner keep their rotation.
  void SetBoneRotations(engine::Transform* otherRoot);

  template <class Archive> void Reflect(Archive& a) { a("root", root); }

 private:
  static void CopyRotations(engine::Transform* bone, const engine::Transform* reference);
};
