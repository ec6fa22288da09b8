#pragma once
// Sample: a forked track dressed entirely from code at start. A spline at (60, 0, 0) with three
// branches (the second forks off the first, the third joins the fork back to the end), a bent
// rail along every branch and a mirrored fence along both sides of the first.
// Depends on: splines (BendaraAPI), DeformedMesh, SMDAPI.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "spline_meshes/DeformedMesh.h"

namespace Tarnwick {

class SMDAPIExample : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Rail;   // (scene) the rail template
  engine::Ref<engine::GameObject> Fence;  // (scene) the fence template

  void Start() override;
  // The component that dresses the track, once Start has built it.
  DeformedMesh* deformedMesh() const { return deformedMesh_.get(); }

  template <class Archive> void Reflect(Archive& a) {
    a("Rail", Rail);
    a("Fence", Fence);
  }

 private:
  engine::Ref<DeformedMesh> deformedMesh_;
};

}  // namespace Tarnwick
