// Junction and removal operations of BendaraAPI: weld and unweld nodes, join branches, remove
// nodes and branches, repair connection lists.
#include <algorithm>
#include <unordered_set>

#include "splines/BendaraAPI.h"
#include "splines/SplineCreationClass.h"
#include "splines/detail/GraphHelpers.h"

namespace Tarnwick {

using engine::Transform;
using engine::Vector3;
using namespace detail;

// Welds, separates and joins branches by editing their node lists and the nodes' ConnectedBranches
// in step. Where a node inside a branch is to become a junction or be separated, Branch_Break
// splits the branch first and the node's keys are read afterwards. Separate copies come from
// Node_Duplicate, which leaves the connection list for its caller to fill. Both joins move the
// second branch's nodes into the first and end in Branch_Delete, which also moves the selection.
// Scene objects are destroyed last, once the branches have let go of the node.
NodePtr BendaraAPI::Node_Duplicate(BendaraData& data, NodePtr origin) {
  if (IsGone(origin)) return nullptr;
  NodePtr node = CreateNodeObjects(data);
  node->SharedNodeData->_Type = origin->SharedNodeData->_Type;
  node->SharedNodeData->Speed = origin->SharedNodeData->Speed;
  node->SharedNodeData->Scale = origin->SharedNodeData->Scale;
  node->Point->SetPosition(origin->Point->position());
  node->Point1->SetLocalPosition(origin->Point1 ? origin->Point1->localPosition()
                                                : Vector3::zero());
  node->Point2->SetLocalPosition(origin->Point2 ? origin->Point2->localPosition()
                                                : Vector3::zero());
  return node;
}

void BendaraAPI::Node_Fuse(BendaraData& data, NodePtr origin, NodePtr target) {
  if (IsGone(origin) || IsGone(target) || SameNode(origin, target)) return;
  engine::GameObject* originObject = origin->Point->gameObject();
  Branch* selected = Branch_Selected(data);
  if (selected && selected->Holds(target)) return;

  // Refuse up front what would leave the graph half welded: a branch both nodes belong to (the
  // loop below would stop midway), the origin in a closed branch (it cannot be split, so it would
  // keep a destroyed node), or the target inside a closed branch (it would become a junction in
  // the middle of it).
  const std::vector<int>& originKeys = origin->SharedNodeData->ConnectedBranches;
  const std::vector<int>& targetKeys = target->SharedNodeData->ConnectedBranches;
  for (int k : originKeys) {
    if (Contains(targetKeys, k)) return;
    const Branch* b = data.DictBranches.Find(k);
    if (b && b->Close) return;
  }
  for (int k : targetKeys) {
    const Branch* b = data.DictBranches.Find(k);
    if (!b || !b->Close) continue;
    int i = target->LocalIndex(data, k);
    // In a closed branch of 5 nodes, indices 1 to 3 are refused, while 0 and 4 are ends of the
    // list and pass.
    if (i > 0 && i < static_cast<int>(b->Nodes.size()) - 1) return;
  }

  // Splitting first makes an interior, unshared node a branch end, so the weld does not put a
  // junction in the middle of a branch.
  Branch_Break(data, target);
  Branch_Break(data, origin);
  // Read after the breaks: a split gives the origin the key of a second branch, and both parts
  // must receive the target.
  const std::vector<int> keys = origin->SharedNodeData->ConnectedBranches;
  for (int k : keys) {
    if (Contains(target->SharedNodeData->ConnectedBranches, k)) return;
    Branch* b = data.DictBranches.Find(k);
    if (!b) continue;
    if (!b->Close) {
      // The branch takes the target's record itself, so the target's handles, type and speed apply
      // from here on and the origin's are dropped.
      for (NodePtr& n : b->Nodes)
        if (SameNode(n, origin)) n = target;
      if (!Contains(target->SharedNodeData->ConnectedBranches, k))
        target->SharedNodeData->ConnectedBranches.push_back(k);
    }
    SplineCreationClass::UpdateBranch(data, k);
  }
  DestroyNodeObject(originObject);
}

void BendaraAPI::Node_Diffuse(BendaraData& data, NodePtr node) {
  if (IsGone(node)) return;
  engine::GameObject* object = node->Point->gameObject();
  // An interior node becomes the end of two branches here, so each part gets its own copy. A
  // junction of branches 0, 2 and 5 ends as three nodes with the lists {0}, {2} and {5}.
  Branch_Break(data, node);
  const std::vector<int> keys = node->SharedNodeData->ConnectedBranches;
  for (int k : keys) {
    Branch* b = data.DictBranches.Find(k);
    if (!b) continue;
    for (NodePtr& n : b->Nodes) {
      if (!SameNode(n, node)) continue;
      // Copy this branch's own record, so its handle roles (which may be flipped) are kept.
      NodePtr copy = Node_Duplicate(data, n);
      copy->SharedNodeData->ConnectedBranches = {k};
      n = copy;
    }
  }
  DestroyNodeObject(object);
}

void BendaraAPI::Node_Compound(BendaraData& data, NodePtr node) {
  if (IsGone(node)) return;
  const std::vector<int> keys = node->SharedNodeData->ConnectedBranches;
  if (keys.size() != 2 || keys[0] == keys[1]) return;
  const int k1 = keys[0], k2 = keys[1];
  Branch* b1 = data.DictBranches.Find(k1);
  Branch* b2 = data.DictBranches.Find(k2);
  if (!b1 || !b2 || b1->Close || b2->Close) return;  // a closed branch cannot take a continuation
  const int i1 = node->LocalIndex(data, k1);
  const int i2 = node->LocalIndex(data, k2);
  if (i1 < 0 || i2 < 0) return;
  NodePtr far1 = i1 != 0 ? b1->FirstNode() : b1->LastNode();
  NodePtr far2 = i2 != 0 ? b2->FirstNode() : b2->LastNode();
  if (SameNode(far1, far2)) return;  // the two branches form a loop

  // One branch must end at the node and the other start there. With A B N and D C N both indices
  // are 2, so the second is reversed to N C D; dropping N from the first and inserting at 2 gives
  // A B N C D.
  if ((i1 == 0) == (i2 == 0)) Branch_Reverse(data, k2);
  b1 = data.DictBranches.Find(k1);
  b2 = data.DictBranches.Find(k2);
  b1->Nodes.erase(b1->Nodes.begin() + i1);
  // The node is also in the second branch's list, so the loop below adds k1 for it again; without
  // this removal it would hold k1 twice.
  RemoveFirst(node->SharedNodeData->ConnectedBranches, k1);
  for (const NodePtr& n : b2->Nodes) {
    RemoveFirst(n->SharedNodeData->ConnectedBranches, k2);
    n->SharedNodeData->ConnectedBranches.push_back(k1);
  }
  b1->Nodes.insert(b1->Nodes.begin() + i1, b2->Nodes.begin(), b2->Nodes.end());
  Branch_Delete(data, k2);
  // Set after Branch_Delete, which moves the selection to the last key in the map.
  data.Selections._BranchKey = k1;
  data.Selections._NodeIndex = node->LocalIndex(data, k1);
  SplineCreationClass::UpdateBranch(data, k1);
}

int BendaraAPI::Branch_Merge(BendaraData& data, int k1, int k2) {
  Branch* b1 = data.DictBranches.Find(k1);
  Branch* b2 = data.DictBranches.Find(k2);
  if (k1 == k2 || !b1 || !b2 || b1->Close || b2->Close) return k1;

  // Work out the joined order first and refuse a join that would leave a junction with a third
  // branch, or a second common node, inside the joined branch.
  int junctions = 0, j = 0, a = 0;
  for (int m = 0; m < static_cast<int>(b2->Nodes.size()); ++m) {
    const std::vector<int>& c = b2->Nodes[m]->SharedNodeData->ConnectedBranches;
    if (Contains(c, k1)) {
      ++junctions;
      j = b2->Nodes[m]->LocalIndex(data, k1);
      a = m;
    }
  }
  if (junctions > 1) return k1;
  std::vector<NodePtr> part1 = b1->Nodes, part2 = b2->Nodes;
  if (junctions == 1) part1.erase(part1.begin() + j);
  // Without a common node j and a are both 0, so part 2 is reversed and put in front: A B and C D
  // give D C A B. With A B N and N C, j is 2 and a is 0, so nothing is reversed and the result is
  // A B N C.
  if ((j == 0) == (a == 0)) std::reverse(part2.begin(), part2.end());
  std::vector<NodePtr> joined = part1;
  joined.insert(joined.begin() + (junctions == 1 ? j : 0), part2.begin(), part2.end());
  // The first and last places are skipped because a junction with other branches may sit at the
  // ends. Up to here only copies were changed, so a refusal leaves both branches intact.
  for (std::size_t i = 1; i + 1 < joined.size(); ++i) {
    for (int k : joined[i]->SharedNodeData->ConnectedBranches)
      if (k != k1 && k != k2) return k1;
  }

  j = 0;
  a = 0;
  for (int m = 0; m < static_cast<int>(b2->Nodes.size()); ++m) {
    const NodePtr& n = b2->Nodes[m];
    std::vector<int>& c = n->SharedNodeData->ConnectedBranches;
    RemoveFirst(c, k2);
    // The common node already lists k1, so it leaves branch 1 and comes back with branch 2's
    // nodes; the others gain k1 instead.
    if (Contains(c, k1)) {
      j = n->LocalIndex(data, k1);
      b1->Nodes.erase(b1->Nodes.begin() + j);
      a = m;
    } else {
      c.push_back(k1);
    }
  }
  if ((j == 0) == (a == 0)) Branch_Reverse(data, k2);
  b1 = data.DictBranches.Find(k1);
  b2 = data.DictBranches.Find(k2);
  b1->Nodes.insert(b1->Nodes.begin() + j, b2->Nodes.begin(), b2->Nodes.end());
  // The moved nodes have already dropped k2, so this only removes the branch, moves the selection
  // to the last key, which need not be k1, and raises the event.
  Branch_Delete(data, k2);
  SplineCreationClass::UpdateBranch(data, k1);
  return k1;
}

void BendaraAPI::Branch_Diffuse(BendaraData& data, int key) {
  Branch* b = data.DictBranches.Find(key);
  if (!b) return;
  auto detach = [&](std::size_t index) {
    NodePtr end = b->Nodes[index];
    if (!end->IsShared()) return;
    // The original stays with the other branches: an end listing 3 and 7, detached from 3, keeps
    // {7} and the copy gets {3}.
    RemoveFirst(end->SharedNodeData->ConnectedBranches, key);
    NodePtr copy = Node_Duplicate(data, end);
    if (!copy) return;
    copy->SharedNodeData->ConnectedBranches = {key};
    b->Nodes[index] = copy;
  };
  if (!b->Nodes.empty()) {
    detach(0);
    // In a branch of one node this is the same place again; the copy made by the first call lists
    // one branch and is left alone.
    detach(b->Nodes.size() - 1);
  }
  SplineCreationClass::UpdateBranch(data, key);
}

void BendaraAPI::Node_Remove(BendaraData& data, NodePtr node) {
  if (IsGone(node)) return;
  const std::vector<int> keys = node->SharedNodeData->ConnectedBranches;
  for (int k : keys) {
    Branch* b = data.DictBranches.Find(k);
    if (!b) continue;
    b->Nodes.erase(std::remove_if(b->Nodes.begin(), b->Nodes.end(),
                                  [&](const NodePtr& n) { return SameNode(n, node); }),
                   b->Nodes.end());
  }
  const Branch* selected = data.DictBranches.Find(data.Selections._BranchKey);
  // The old index may now lie past the end, so the selection returns to the first node. If the
  // cleanup below deletes this branch, Branch_Delete selects another.
  data.Selections._NodeIndex = selected && !selected->Nodes.empty() ? 0 : -1;
  Branches_Clean_Empty(data);
  for (int k : keys) SplineCreationClass::UpdateBranch(data, k);
  // Last, because the comparisons above still need the node's objects.
  DestroyNodeObject(node->Point->gameObject());
}

void BendaraAPI::Branch_Delete(BendaraData& data, int key) {
  Branch* b = data.DictBranches.Find(key);
  if (!b) return;
  // Every node of the branch forgets it (interior ones too), so no record keeps a stale key that a
  // later branch could reuse.
  for (const NodePtr& n : b->Nodes)
    if (n && n->SharedNodeData) RemoveFirst(n->SharedNodeData->ConnectedBranches, key);
  // Out of the map but alive until the handlers of Branch_Deleted have run.
  std::unique_ptr<Branch> gone = data.DictBranches.Extract(key);
  // The selection is settled before the event is raised, so handlers don't find the removed key
  // selected. An index of -1 means that no node is selected.
  if (data.DictBranches.empty()) {
    data.Selections._BranchKey = -1;
    data.Selections._NodeIndex = -1;
  } else {
    const int last = data.DictBranches.LastKey();
    data.Selections._BranchKey = last;
    data.Selections._NodeIndex = data.DictBranches.at(last).Nodes.empty() ? -1 : 0;
  }
  Branch_Deleted.Invoke(key);
}

void BendaraAPI::Branches_Clean_Empty(BendaraData& data) {
  // Branch_Delete changes the map being walked, so the walk starts over after each removal. Sizes
  // 3, 1 and 0 take three passes: two remove a branch and the last finds nothing.
  for (bool again = true; again;) {
    again = false;
    for (auto [key, branch] : data.DictBranches) {
      if (branch.Nodes.size() < 2) {
        Branch_Delete(data, key);
        again = true;
        break;
      }
    }
  }
}

void BendaraAPI::Fix_ConnectedBranches(BendaraData& data) {
  Branches_Clean_Empty(data);
  // Junctions are found by comparing the branches' end nodes, not by reading their lists, so a
  // wrong list does not hide one. Cleaning first keeps keys of short branches out of the rebuilt
  // lists.
  for (const NodePtr& n : Bendara_Get_All_Shared_Nodes(data)) {
    std::vector<int>& c = n->SharedNodeData->ConnectedBranches;
    c.clear();
    for (auto [key, branch] : data.DictBranches)
      for (const NodePtr& m : branch.Nodes)
        if (SameNode(m, n) && !Contains(c, key)) c.push_back(key);
  }
  SplineCreationClass::UpdateAllBranches(data);
}

std::vector<NodePtr> BendaraAPI::Bendara_Get_All_Shared_Nodes(BendaraData& data) {
  std::vector<NodePtr> out;
  // Each pair of branches is visited in both orders, and a junction of three branches turns up in
  // several pairs, so repeats are dropped here.
  auto add = [&](const NodePtr& n) {
    for (const NodePtr& o : out)
      if (SameNode(o, n)) return;
    out.push_back(n);
  };
  for (auto [k1, b1] : data.DictBranches) {
    if (b1.Nodes.empty()) continue;
    for (auto [k2, b2] : data.DictBranches) {
      if (k1 == k2 || b2.Nodes.empty()) continue;
      for (const NodePtr& end1 : {b1.FirstNode(), b1.LastNode()})
        if (!IsGone(end1) && (SameNode(end1, b2.FirstNode()) || SameNode(end1, b2.LastNode())))
          add(end1);
    }
  }
  return out;
}

std::vector<NodePtr> BendaraAPI::Bendara_Get_All_Nodes(BendaraData& data) {
  std::vector<NodePtr> out;
  // Nodes are told apart by their Point, since branches may hold separate records of one junction.
  // The result keeps the order in which nodes are first met.
  std::unordered_set<const Transform*> seen;
  for (auto [key, branch] : data.DictBranches)
    for (const NodePtr& n : branch.Nodes)
      if (n && seen.insert(n->Point.get()).second) out.push_back(n);
  return out;
}

}  // namespace Tarnwick
