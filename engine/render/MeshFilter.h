#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is shared (owned elsewhere)
// unless it was handed over with SetOwnedMesh, or copied for this filter by mesh().
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  // Points the filter at a mesh owned elsewhere (an asset, a builder component).
  void SetSharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }
  // Hands a mesh to the filter, which keeps it until it is replaced or the filter goes; the
  // mesh it owned before is freed.
  Mesh* SetOwnedMesh(std::unique_ptr<Mesh> mesh);
  // This filter's own copy of the shared mesh, made on first use (an empty mesh when there is
  // none), so editing it leaves other users of the shared mesh alone.
  Mesh* mesh();

  template <class Archive> void Reflect(Archive& a) { a("mesh", sharedMesh_); }

 private:
  Ref<Mesh> sharedMesh_;
  std::unique_ptr<Mesh> owned_;
  bool ownsShared_ = false;
};

}  // namespace engine
