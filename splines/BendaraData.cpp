#include "splines/BendaraData.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/core/Log.h"
#include "splines/Bendara.h"

namespace Tarnwick {

BendaraData::BendaraData(Tarnwick::Bendara* owner) : Bendara(owner) {}

void BendaraData::OnBeforeSerialize() {
  Keys.clear();
  Values.clear();
  for (auto [key, branch] : DictBranches) {
    Keys.push_back(key);
    Values.push_back(branch);
  }
}

void BendaraData::OnAfterDeserialize() {
  DictBranches = BranchDictionary();
  const std::size_t n = std::min(Keys.size(), Values.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!DictBranches.Add(Keys[i], std::move(Values[i])))
      engine::Log::Warning("spline", "branch key " + std::to_string(Keys[i]) +
                                         " stored twice; the later copy is dropped");
  }
  Keys.clear();
  Values.clear();

  // A record read without its shared part gets a fresh one rather than crashing later.
  for (auto [key, branch] : DictBranches)
    for (NodePtr& node : branch.Nodes) {
      if (!node) node = std::make_shared<Node>();
      if (!node->SharedNodeData) node->SharedNodeData = std::make_shared<SharedNodeData>();
    }

  // Relink: every end record of a shared node takes the SharedNodeData of the end record met
  // first in map order. Interior nodes are never shared and stay as they are.
  std::unordered_set<const engine::Transform*> handled;
  auto handle = [&](const NodePtr& n) {
    const engine::Transform* id = n->Point.get();
    if (!id || !handled.insert(id).second) return;
    const std::vector<int> keys = n->SharedNodeData->ConnectedBranches;
    for (int k : keys) {
      Branch* other = DictBranches.Find(k);
      if (!other || other->Nodes.empty()) continue;  // inconsistent data: nothing to link
      if (other->Nodes.front()->Point.get() == id)
        other->Nodes.front()->SharedNodeData = n->SharedNodeData;
      else if (other->Nodes.back()->Point.get() == id)
        other->Nodes.back()->SharedNodeData = n->SharedNodeData;
    }
  };
  for (auto [key, branch] : DictBranches) {
    if (branch.Nodes.empty()) continue;
    handle(branch.Nodes.front());
    handle(branch.Nodes.back());
  }
}

}  // namespace Tarnwick
