/*
 * Creates node records and finds where a node sits in a branch. The search compares Point objects,
 * so it also works between separate records of one node.
 */
#include "splines/Node.h"

#include "splines/BendaraData.h"

namespace Tarnwick {

Node::Node() : SharedNodeData(std::make_shared<Tarnwick::SharedNodeData>()) {}

std::shared_ptr<Node> Node::FromTransforms(const Node& other) {
  auto n = std::make_shared<Node>();
  // Drops the record the constructor has just made, so IsShared returns false until the caller
  // assigns one.
  n->SharedNodeData.reset();
  n->Point = other.Point;
  n->Point1 = other.Point1;
  n->Point2 = other.Point2;
  return n;
}

bool Node::IsShared() const {
  return SharedNodeData && SharedNodeData->ConnectedBranches.size() > 1;
}

int Node::LocalIndex(const BendaraData& bendaraData, int branchKey) const {
  const Branch* branch = bendaraData.DictBranches.Find(branchKey);
  if (!branch) return -1;
  const engine::Transform* mine = Point.get();
  for (std::size_t i = 0; i < branch->Nodes.size(); ++i) {
    const NodePtr& n = branch->Nodes[i];
    if (n && n->Point.get() == mine) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace Tarnwick
