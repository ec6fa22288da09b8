/*
 * Lets a filter draw a shared mesh until mesh() copies it and SetOwnedMesh points sharedMesh_ at
 * the copy.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::SetOwnedMesh(std::unique_ptr<Mesh> mesh) {
  owned_ = std::move(mesh);
  sharedMesh_ = owned_.get();
  ownsShared_ = owned_ != nullptr;
  return owned_.get();
}

Mesh* MeshFilter::mesh() {
  // SetSharedMesh leaves ownsShared_ set, so the pointers must match too.
  if (ownsShared_ && sharedMesh_.get() == owned_.get() && owned_) return owned_.get();
  std::unique_ptr<Mesh> copy;
  if (Mesh* shared = sharedMesh_.get()) {
    copy = std::make_unique<Mesh>(*shared);
    copy->name = shared->name + " Instance";
  } else {
    copy = std::make_unique<Mesh>();
  }
  return SetOwnedMesh(std::move(copy));
}

}  // namespace engine
