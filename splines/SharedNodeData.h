#pragma once
// The part of a node that every branch holding it sees: type, connected branches, speed, scale.
// Held by reference (shared_ptr) by every record of the node.
#include <vector>

#include "splines/SplineEnums.h"

namespace Tarnwick {

struct SharedNodeData {
  NodeType _Type = NodeType::Smooth;
  std::vector<int> ConnectedBranches;  // keys of the branches holding the node, in joining order
  float Speed = 100;                   // whole number in [0, 100] when set through BendaraAPI
  float Scale = 1;

  template <class Archive> void Reflect(Archive& a) {
    a("_Type", _Type);
    a("ConnectedBranches", ConnectedBranches);
    a("Speed", Speed);
    a("Scale", Scale);
  }
};

}  // namespace Tarnwick
