/*
 * Carries the spline through the component's life: the data gets its back reference, then all
 * branches are resampled once, then each Update may project the spline. The gizmo method only
 * reads the results, in two passes: sampled polylines with their helpers first, node markers
 * second.
 */
#include "splines/Bendara.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "splines/SplineCreationClass.h"

namespace Tarnwick {

using engine::Color;
using engine::Debug;
using engine::Vector3;

Bendara::Bendara() : BendaraData(this) {}

void Bendara::Awake() {
  // Data read from a scene file may carry no back reference; the owner is always this component.
  if (BendaraData.Bendara.get() != this) BendaraData.Bendara = this;
}

void Bendara::Start() { SplineCreationClass::UpdateAllBranches(BendaraData); }

void Bendara::Update() {
  if (BendaraData.Projection.ContinuosUpdate == Switch::On)
    SplineCreationClass::ProjectSpline(BendaraData);
}

void Bendara::OnDrawGizmosSelected() const {
  const SplineSettings& s = BendaraData.SplineSettings;
  const int selected = BendaraData.Selections._BranchKey;
  for (auto [key, branch] : BendaraData.DictBranches) {
    const std::size_t n = branch.Vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vector3 v = branch.Vertices[i];
      if (i > 0) {
        // The per-sample arrays are checked against their own sizes, so a partly filled branch
        // still draws: a missing speed counts as 0, a missing scale as 1.
        float speed = i < branch.Speed.size() ? branch.Speed[i] : 0.0f;
        float k = engine::Mathf::Clamp01(speed / 100.0f);
        // The selected branch goes from red at speed 0 to green at 100; speed 25 gives (0.75,
        // 0.25, 0). Other branches fade from red to mid grey.
        Color c = key == selected ? Color(1 - k, k, 0, 1) : Color(1 - k / 2, k / 2, k / 2, 1);
        Debug::DrawLine(branch.Vertices[i - 1], v, c);
      }
      if (s.Helpers == Switch::On) {
        float scale = i < branch.VerticesScale.size() ? branch.VerticesScale[i] : 1.0f;
        float size = s.HelperSize * scale;
        if (i < branch.Normals.size())
          Debug::DrawLine(v, v + branch.Normals[i] * size, Color(0, 1, 1, 1));
        if (i < branch.Tangents.size())
          Debug::DrawLine(v, v + branch.Tangents[i] * size, Color(1, 0, 0, 1));
      }
    }
  }
  if (s.NodeMarkers != Switch::On) return;
  const Vector3 up = Vector3::up();
  const float rays = BendaraData.Projection.RaysLength;
  for (auto [key, branch] : BendaraData.DictBranches) {
    const std::size_t n = branch.Nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
      const NodePtr& node = branch.Nodes[i];
      if (!node || !node->Point) continue;
      const Vector3 p = node->Point->position();
      // A shared node inside a branch is drawn as a simple one.
      const bool sharedEnd = (i == 0 || i == n - 1) && node->IsShared();
      if (sharedEnd) {
        Debug::DrawSphere(p, s.NodeMarkersSize, s.SharedNodeColor);
        continue;
      }
      Debug::DrawSphere(p, s.NodeMarkersSize, s.SimpleNodeColor);
      if (BendaraData.Projection.ShowRays == Switch::On)
        Debug::DrawLine(p + rays * up, p - rays * up, Color(1, 0.92156863f, 0.015686275f, 1));
    }
  }
}

}  // namespace Tarnwick
