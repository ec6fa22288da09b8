/*
 * Searches a branch for a node's first record; a null or gone node gives -1.
 */
#include "splines/Branch.h"

namespace Tarnwick {

int Branch::IndexOf(const NodePtr& node) const {
  if (!node || node->IsGone()) return -1;
  for (std::size_t i = 0; i < Nodes.size(); ++i)
    if (SameNode(Nodes[i], node)) return static_cast<int>(i);
  return -1;
}

}  // namespace Tarnwick
