#pragma once
// A control node of a spline: the node's transform and its two handles (scene objects "p", "p1",
// "p2" under the spline object), the sampled normal and tangent at the node, the roll angle and
// the shared record. Records are held by std::shared_ptr: a shared node is one record held by all
// its branches while in memory; after loading, each branch holds its own record of it and the
// records are tied together by node identity (the scene object behind Point).
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "splines/SharedNodeData.h"

namespace Tarnwick {

class BendaraData;

class Node {
 public:
  // A record with a fresh SharedNodeData.
  Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // A new record that copies only the three transform references of `other`; SharedNodeData is
  // left empty for the caller to fill and every other field keeps its default.
  static std::shared_ptr<Node> FromTransforms(const Node& other);

  engine::Ref<engine::Transform> Point;   // the node; child of the spline object
  engine::Ref<engine::Transform> Point1;  // handle towards the previous node; child of Point
  engine::Ref<engine::Transform> Point2;  // handle towards the next node; child of Point
  engine::Vector3 Normal;                 // written by sampling (and projection)
  engine::Vector3 Tangent;                // written by sampling
  float NormalAngle = 0;                  // roll about the tangent, degrees
  bool HandlesFlipped = false;
  std::shared_ptr<Tarnwick::SharedNodeData> SharedNodeData;

  // Held by more than one branch.
  bool IsShared() const;
  bool IsNodeShared() const { return IsShared(); }
  // First index in the branch whose Point is this node's Point; -1 when none or no such branch.
  int LocalIndex(const BendaraData& bendaraData, int branchKey) const;
  // True when the node's Point is missing or destroyed: the record compares equal to nothing.
  bool IsGone() const { return Point.get() == nullptr; }

  // Same node: the Points belong to the same scene object.
  friend bool operator==(const Node& a, const Node& b) { return a.Point.get() == b.Point.get(); }
  std::size_t Hash() const { return std::hash<const void*>()(Point.get()); }

  template <class Archive> void Reflect(Archive& a) {
    a("Point", Point);
    a("Point1", Point1);
    a("Point2", Point2);
    a("Normal", Normal);
    a("Tangent", Tangent);
    a("NormalAngle", NormalAngle);
    a("HandlesFlipped", HandlesFlipped);
    a("SharedNodeData", SharedNodeData);
  }
};

using NodePtr = std::shared_ptr<Node>;

// Node identity with "nothing" allowed on either side: a missing record, or one whose Point is
// gone, equals nothing.
inline bool SameNode(const Node* a, const Node* b) {
  const engine::Transform* pa = a ? a->Point.get() : nullptr;
  const engine::Transform* pb = b ? b->Point.get() : nullptr;
  return pa == pb;
}
inline bool SameNode(const NodePtr& a, const NodePtr& b) { return SameNode(a.get(), b.get()); }

struct NodeHash {
  std::size_t operator()(const NodePtr& n) const { return n ? n->Hash() : 0; }
};
struct NodeEqual {
  bool operator()(const NodePtr& a, const NodePtr& b) const { return SameNode(a, b); }
};

}  // namespace Tarnwick
