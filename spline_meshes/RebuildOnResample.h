#pragma once
// Rebuilds the Extrude components on this object whenever this object's spline is resampled: when
// the spline starts, and while one of its nodes is moved. (The tube and the plane follow their
// spline by themselves; an Extrude builds only when asked, and this is the asking.)
// Depends on: spline_meshes (Extrude), splines (sampling event), engine/core.
#include "engine/core/Behaviour.h"
#include "splines/Node.h"

namespace Tarnwick {

class RebuildOnResample : public engine::Behaviour {
 public:
  void OnEnable() override;
  // A full resampling (no node: any spline) or one that moved a node of this object's spline.
  void Update_Spline(Node* node);

  template <class Archive> void Reflect(Archive&) {}
};

}  // namespace Tarnwick
