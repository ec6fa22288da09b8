#pragma once
// Internal helpers of the spline operations: node liveness, key lists, junction placement.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "splines/BendaraData.h"
#include "splines/Node.h"

namespace Tarnwick::detail {

// No record, or its Point is destroyed (the node compares equal to nothing).
inline bool IsGone(const NodePtr& n) { return !n || n->IsGone() || !n->SharedNodeData; }

inline bool Contains(const std::vector<int>& keys, int key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

inline void RemoveFirst(std::vector<int>& keys, int key) {
  auto it = std::find(keys.begin(), keys.end(), key);
  if (it != keys.end()) keys.erase(it);
}

// True when one of the node's branches holds it somewhere other than its first or last place.
inline bool IsInteriorSomewhere(const BendaraData& data, const NodePtr& node) {
  for (int k : node->SharedNodeData->ConnectedBranches) {
    const Branch* b = data.DictBranches.Find(k);
    if (!b) continue;
    const int last = static_cast<int>(b->Nodes.size()) - 1;
    for (int i = 1; i < last; ++i)
      if (SameNode(b->Nodes[i], node)) return true;
  }
  return false;
}

// Destroys the node's scene object with its handle children (at the end of the frame).
inline void DestroyNodeObject(engine::GameObject* point) {
  if (point && engine::Object::IsAlive(point)) engine::Object::Destroy(point);
}

}  // namespace Tarnwick::detail
