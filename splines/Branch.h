#pragma once
// One branch of a spline: its control nodes and the samples of its curve (world space). After
// every sampling the seven per-vertex lists have equal length; VerticesDistance starts at 0, never
// decreases and ends at Length.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "splines/Node.h"

namespace Tarnwick {

class Branch {
 public:
  std::vector<engine::Vector3> Vertices;
  std::vector<engine::Vector3> Tangents;  // unit, or zero where degenerate
  std::vector<engine::Vector3> Normals;
  std::vector<engine::Quaternion>
      VerticesRotation;  // forward along the tangent, up along the normal
  std::vector<NodePtr> Nodes;
  std::vector<float> Speed;
  std::vector<float> VerticesDistance;  // polyline length from the first vertex, drawing units
  std::vector<float> VerticesScale;
  float Length = 0;    // drawing units
  float Distance = 0;  // persisted, unused
  bool Close = false;  // a closing segment runs from the last node back to the first

  NodePtr FirstNode() const { return Nodes.empty() ? nullptr : Nodes.front(); }
  NodePtr LastNode() const { return Nodes.empty() ? nullptr : Nodes.back(); }
  // Index of the first record of `node` (by identity), or -1.
  int IndexOf(const NodePtr& node) const;
  bool Holds(const NodePtr& node) const { return IndexOf(node) >= 0; }

  template <class Archive> void Reflect(Archive& a) {
    a("Vertices", Vertices);
    a("Tangents", Tangents);
    a("Normals", Normals);
    a("VerticesRotation", VerticesRotation);
    a("Nodes", Nodes);
    a("Speed", Speed);
    a("VerticesDistance", VerticesDistance);
    a("VerticesScale", VerticesScale);
    a("Length", Length);
    a("Distance", Distance);
    a("Close", Close);
  }
};

}  // namespace Tarnwick
