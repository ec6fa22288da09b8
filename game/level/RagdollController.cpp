#include "game/level/RagdollController.h"

#include <algorithm>

void RagdollController::SetBoneRotations(engine::Transform* otherRoot) {
  if (!root || !otherRoot) return;
  CopyRotations(root.get(), otherRoot);
}

void RagdollController::CopyRotations(engine::Transform* bone, const engine::Transform* reference) {
  // Parent first: a child's world rotation is set after its parent's, so it isn't disturbed.
  bone->SetRotation(reference->rotation());
  int n = std::min(bone->childCount(), reference->childCount());
  for (int i = 0; i < n; ++i) CopyRotations(bone->GetChild(i), reference->GetChild(i));
}
