/*
 * Redraws the Extrude components on this object when a resampling event may concern its spline.
 */
#include "spline_meshes/RebuildOnResample.h"

#include "spline_meshes/Extrude.h"
#include "splines/Bendara.h"
#include "splines/SplineCreationClass.h"

namespace Tarnwick {

void RebuildOnResample::OnEnable() {
  Subscribe(SplineCreationClass::Update_Spline, &RebuildOnResample::Update_Spline);
}

void RebuildOnResample::Update_Spline(Node* node) {
  if (node) {
    const Bendara* spline = GetComponent<Bendara>();
    bool ours = false;
    if (spline)
      for (auto [key, branch] : spline->BendaraData.DictBranches) {
        (void)key;
        for (const NodePtr& n : branch.Nodes) ours = ours || SameNode(n.get(), node);
      }
    // Without a Bendara here `ours` stays false, so events that name a node are dropped; only
    // those without one still reach the loop below.
    if (!ours) return;
  }
  for (Extrude* extrude : GetComponents<Extrude>())
    if (extrude->isActiveAndEnabled()) extrude->DrawMesh_Branches();
}

}  // namespace Tarnwick
