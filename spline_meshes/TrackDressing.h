#pragma once
// Dresses one branch of the spline on this object when the level starts, through SMDAPI: each
// setup (curbs bent along the track, lamp posts placed beside it, ...) is fitted to the branch's
// length and attached, then the branch is built. Later resamplings keep it in step through the
// DeformedMesh. Put it after the Bendara, whose start samples the branch.
// Depends on: splines (Bendara), DeformedMesh, SMDAPI.
#include <vector>

#include "engine/core/Behaviour.h"
#include "spline_meshes/DeformedMesh.h"
#include "spline_meshes/TemplateMesh.h"

namespace Tarnwick {

class TrackDressing : public engine::Behaviour {
 public:
  int branchKey = 0;
  // (scene) the setups; a Tiling below 0 is fitted to the branch, a missing Material comes from
  // the template.
  std::vector<TemplateMeshPtr> setups;

  void Start() override;
  // The component that shows the dressing, once Start has run.
  DeformedMesh* deformedMesh() const { return deformedMesh_.get(); }

  template <class Archive> void Reflect(Archive& a) {
    a("branchKey", branchKey);
    a("setups", setups);
  }

 private:
  engine::Ref<DeformedMesh> deformedMesh_;
};

}  // namespace Tarnwick
