// Spline-, branch- and node-level building operations. Junctions and removal are in
// BendaraAPIJunctions.cpp.
#include "splines/BendaraAPI.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "splines/Bendara.h"
#include "splines/DistanceDataClass.h"
#include "splines/SplineCreationClass.h"
#include "splines/detail/GraphHelpers.h"

namespace Tarnwick {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using namespace detail;

// ---------------------------------------------------------------------------------------------
// Spline level

BendaraData* BendaraAPI::Bendara_Create(Vector3 position) {
  engine::GameObject* go = engine::GameObject::Create("Bendara");
  go->transform()->SetPosition(position);
  Bendara* component = go->AddComponent<Bendara>();
  component->BendaraData.Bendara = component;
  // The component owns the data, so the pointer is good only while that component exists. The new
  // spline has no branches yet.
  return &component->BendaraData;
}

BranchDictionary* BendaraAPI::Bendara_Get_Branches_List(BendaraData* data) {
  return data ? &data->DictBranches : nullptr;
}

void BendaraAPI::Bendara_Set_Smoothness(BendaraData& data, int smoothness) {
  data.SplineSettings.Smoothness = smoothness;
  // The setting applies to the whole spline, so the samples of all branches are redone.
  SplineCreationClass::UpdateAllBranches(data);
}

int BendaraAPI::Bendara_Get_Smoothness(const BendaraData& data) {
  return data.SplineSettings.Smoothness;
}

void BendaraAPI::Bendara_Set_Reference_Axis(BendaraData& data, RefAxis axis) {
  data.SplineSettings.ReferenceAxis = axis;
  SplineCreationClass::UpdateAllBranches(data);
}

RefAxis BendaraAPI::Bendara_Get_Reference_Axis(const BendaraData& data) {
  return data.SplineSettings.ReferenceAxis;
}

engine::GameObject* BendaraAPI::AddMeshHolder(BendaraData& data, const std::string& modifierName) {
  Bendara* owner = data.Bendara.get();
  engine::GameObject* go =
      engine::GameObject::Create(modifierName, owner ? owner->gameObject()->scene() : nullptr);
  if (owner) go->transform()->SetParent(owner->transform(), false);
  go->transform()->SetLocalPosition(Vector3::zero());
  // The name decides the components: a holder called exactly "DeformedMesh" gets neither a
  // renderer nor a filter here.
  if (modifierName != "DeformedMesh") {
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::MeshFilter>();
  }
  return go;
}

Vector2 BendaraAPI::Vector2_Rotate_Around_Pivot(Vector2 p, float aDegree) {
  // The pivot is the origin, and positive angles turn x towards y: (1, 0) by 90 degrees becomes
  // (0, 1).
  float a = aDegree * engine::Mathf::Deg2Rad;
  float c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// ---------------------------------------------------------------------------------------------
// Branch level

int BendaraAPI::CreateBranch(BendaraData& data) {
  BranchDictionary& dict = data.DictBranches;
  int key = 0;
  // The first branch gets key 0. Gaps are not refilled while there is room above: keys 0, 1 and 5
  // lead to 6.
  if (!dict.empty()) {
    int largest = dict.MaxKey();
    if (largest < INT_MAX) {
      key = largest + 1;
    } else {
      // Keys read from a file may reach the top of the range; take the lowest free one instead
      // of overflowing.
      while (dict.ContainsKey(key)) ++key;
    }
  }
  dict.Add(key, Branch{});
  // Selected before the event, so handlers already see the new branch as the current one. They may
  // also change the dictionary, so a Branch pointer taken before this call has to be looked up
  // again after it.
  data.Selections._BranchKey = key;
  Branch_Added.Invoke(key);
  return key;
}

int BendaraAPI::Branch_Create(BendaraData& data) {
  CreateBranch(data);
  // Reads the selection back, so a Branch_Added handler that selects another branch changes the
  // result.
  return data.Selections._BranchKey;
}

Branch* BendaraAPI::Branch_Selected(BendaraData& data) {
  // An empty spline gets its first branch here. The result can still be null when the selection
  // names a key that is not in the dictionary.
  if (data.DictBranches.empty()) Branch_Create(data);
  return data.DictBranches.Find(data.Selections._BranchKey);
}

// False means the node was not added, but the branch it lay in may already have been split by
// then.
bool BendaraAPI::AddNodeAtEnd(BendaraData& data, int key, const NodePtr& node, bool atBeginning) {
  Branch* branch = data.DictBranches.Find(key);
  if (!branch || IsGone(node)) return false;
  NodePtr end = atBeginning ? branch->FirstNode() : branch->LastNode();
  // A branch of one node may grow from a shared node, because that node is still an end of it
  // afterwards.
  if (branch->Nodes.size() > 1 && end->IsShared()) return false;  // cannot grow past a junction
  if (branch->Holds(node)) return false;
  // A node inside another branch first becomes an end of it.
  if (!node->IsShared()) Branch_Break(data, node);
  // A node still inside a branch (one that is closed cannot be split) would become a junction in
  // the middle of it.
  if (IsInteriorSomewhere(data, node)) return false;
  // Looked up again, since Branch_Break may have added a branch and run handlers that removed this
  // one.
  branch = data.DictBranches.Find(key);
  if (!branch) return false;
  // A node's ConnectedBranches and a branch's Nodes describe the same link from both sides, so an
  // insertion has to update both.
  node->SharedNodeData->ConnectedBranches.push_back(key);
  int index;
  if (atBeginning) {
    branch->Nodes.insert(branch->Nodes.begin(), node);
    index = 0;
  } else {
    branch->Nodes.push_back(node);
    index = static_cast<int>(branch->Nodes.size()) - 1;
  }
  data.Selections._BranchKey = key;
  data.Selections._NodeIndex = index;
  // The new end has just one neighbour, so in a branch of three or more nodes this shapes the node
  // next to it.
  Node_Auto_Smooth_Handles(data, key, index);
  // Needed even after the smoothing call, which returns without resampling in cases such as a
  // second node joined to an unshared first one.
  SplineCreationClass::UpdateNodeBranch(data, node);
  return true;
}

void BendaraAPI::Branch_Add_Node_End(BendaraData& data, int key, NodePtr node) {
  AddNodeAtEnd(data, key, node, false);
}

void BendaraAPI::Branch_Add_Node_Beginning(BendaraData& data, int key, NodePtr node) {
  AddNodeAtEnd(data, key, node, true);
}

void BendaraAPI::Branch_Add_Node_At_Index(BendaraData& data, int key, NodePtr node, int index) {
  Branch* branch = data.DictBranches.Find(key);
  // All refusals come before the first change, so a rejected call leaves the branch, the node and
  // the selection as they were.
  if (!branch || IsGone(node) || branch->Holds(node)) return;
  const int count = static_cast<int>(branch->Nodes.size());
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > count) return;
  // Keep junctions at branch ends: neither push a shared end inwards nor put a node that already
  // belongs to a branch anywhere but at an end.
  if (count > 1 && index == 0 && branch->FirstNode()->IsShared()) return;
  if (count > 1 && index == count && branch->LastNode()->IsShared()) return;
  if (!node->SharedNodeData->ConnectedBranches.empty() &&
      ((index != 0 && index != count) || IsInteriorSomewhere(data, node)))
    return;
  node->SharedNodeData->ConnectedBranches.push_back(key);
  branch->Nodes.insert(branch->Nodes.begin() + index, node);
  data.Selections._BranchKey = key;
  data.Selections._NodeIndex = index;
  Node_Auto_Smooth_Handles(data, key, index);
  SplineCreationClass::UpdateBranch(data, key);
}

NodePtr BendaraAPI::CreateNode_At_Distance(BendaraData& data, int key, float distance) {
  Branch* branch = data.DictBranches.Find(key);
  if (!branch || branch->Vertices.empty() || branch->Nodes.empty()) return nullptr;
  const int count =
      static_cast<int>(std::min(branch->Vertices.size(), branch->VerticesDistance.size()));
  if (count == 0) return nullptr;

  // Position at the distance, interpolated within the vertex pair around it.
  const DistanceData at = DistanceDataClass::DataExtraction(*branch, distance);
  const int i = at.Index;
  const Vector3 p = at.Position;

  // The segment whose samples span vertices i and i + 1, counted as sampling lays them out: the
  // first segment gives e samples, every later one e - 1 (its t = 0 sample is the previous end),
  // e being Smoothness, or 2 when a Free node ends the segment; a closed branch's closing
  // segment comes last. The node goes between that segment's two nodes.
  const int nodes = static_cast<int>(branch->Nodes.size());
  // Four nodes make three segments, or four when the branch is closed.
  const int segments = nodes - 1 + (branch->Close ? 1 : 0);
  auto isFree = [&](int n) {
    // The remainder wraps the far end of a closing segment round to node 0.
    const NodePtr& node = branch->Nodes[static_cast<std::size_t>(n % nodes)];
    return node && node->SharedNodeData && node->SharedNodeData->_Type == NodeType::Free;
  };
  // The last segment is the fallback when the counted samples never reach vertex i + 1; a lone
  // node gives 0.
  int segment = std::max(0, segments - 1);
  for (int j = 0, end = -1; j < segments; ++j) {
    const int e = isFree(j) || isFree(j + 1) ? 2 : data.SplineSettings.Smoothness;
    // end is the index of the segment's last vertex. With Smoothness 10 and three nodes, none of
    // them Free, segment 0 ends at vertex 9 and segment 1 at 18. So i = 8 falls in segment 0 and i
    // = 9 in segment 1.
    end += std::max(0, e - (j == 0 ? 0 : 1));
    if (end >= i + 1) {
      segment = j;
      break;
    }
  }
  const int s = segment;

  Vector3 local = p;
  // Samples are in world space while the node is placed in the owner's space; without an owner the
  // position is used unchanged.
  if (Bendara* owner = data.Bendara.get()) local = owner->transform()->InverseTransformPoint(p);
  NodePtr node = Node_Create(data, local, SpaceType::Local);
  // Right after the segment's first node: segment 1 gives index 2. For the closing segment of a
  // closed branch this equals the node count, so the node is appended.
  Branch_Add_Node_At_Index(data, key, node, s + 1);
  return node;
}

void BendaraAPI::Branch_Break(BendaraData& data, NodePtr node) {
  // Only a node that belongs to exactly one branch can be split at; a shared one is refused.
  if (IsGone(node) || node->IsShared() || node->SharedNodeData->ConnectedBranches.empty()) return;
  const int k = node->SharedNodeData->ConnectedBranches.front();
  Branch* b = data.DictBranches.Find(k);
  if (!b) return;
  const int i = node->LocalIndex(data, k);
  const int last = static_cast<int>(b->Nodes.size()) - 1;
  // At an end one half would have a single node, and cutting a closed branch once would not give
  // two pieces.
  if (i <= 0 || i >= last || b->Close) return;

  // This also selects the new branch, so the selection moves to the second half.
  const int k2 = CreateBranch(data);
  b = data.DictBranches.Find(k);
  Branch* nb = data.DictBranches.Find(k2);
  if (!b || !nb) return;  // a Branch_Added handler removed one of them
  // The split node goes into both halves: A B C D E cut at C leaves A B C under the old key and
  // puts C D E under the new one. The second half is copied first, because the next line cuts it
  // off the source.
  nb->Nodes = std::vector<NodePtr>(b->Nodes.begin() + i, b->Nodes.end());
  b->Nodes = std::vector<NodePtr>(b->Nodes.begin(), b->Nodes.begin() + i + 1);
  for (const NodePtr& n : nb->Nodes) {
    n->SharedNodeData->ConnectedBranches.push_back(k2);
    // Nodes past the cut swap the old key for the new one. The split node keeps both, which makes
    // it the junction between the halves.
    if (!SameNode(n, node)) RemoveFirst(n->SharedNodeData->ConnectedBranches, k);
  }
  SplineCreationClass::UpdateNodeBranch(data, node);
}

void BendaraAPI::FlipHandles(BendaraData& data, int key, int index, bool negateAngle) {
  Branch* branch = data.DictBranches.Find(key);
  if (index < 0 || !branch || index >= static_cast<int>(branch->Nodes.size())) return;
  const NodePtr old = branch->Nodes[index];
  if (!old) return;
  // The new record replaces the old one in this branch alone, so another branch meeting here keeps
  // its own handle order. Type, speed and connected branches stay common to both through
  // SharedNodeData.
  NodePtr record = Node::FromTransforms(*old);
  record->SharedNodeData = old->SharedNodeData;
  std::swap(record->Point1, record->Point2);
  record->HandlesFlipped = !old->HandlesFlipped;
  // The record describes the same node: keep its roll and sampled frame. Reversing a branch turns
  // its tangents around, so the roll changes sign to keep the normals where they were.
  record->NormalAngle = negateAngle ? -old->NormalAngle : old->NormalAngle;
  record->Normal = old->Normal;
  record->Tangent = old->Tangent;
  branch->Nodes[index] = record;
  SplineCreationClass::UpdateBranch(data, key);
}

void BendaraAPI::Node_FlipHandles(BendaraData& data, int _BranchKey, int _NodeIndex) {
  // The branch keeps its direction here, so the roll keeps its sign.
  FlipHandles(data, _BranchKey, _NodeIndex, false);
}

void BendaraAPI::Branch_Reverse(BendaraData& data, int key) {
  Branch* branch = data.DictBranches.Find(key);
  if (!branch) return;
  // Turning the order round alone would leave each node's two handles facing the wrong neighbours,
  // so they are swapped as well. Reversing twice restores the rolls: 30 becomes -30 and then 30
  // again.
  std::reverse(branch->Nodes.begin(), branch->Nodes.end());
  const int n = static_cast<int>(branch->Nodes.size());
  for (int i = 0; i < n; ++i) FlipHandles(data, key, i, true);
  SplineCreationClass::UpdateBranch(data, key);
}

void BendaraAPI::Branch_Close(BendaraData& data, int key, bool close) {
  // Only the flag changes; the samples follow at the next resampling, which is left to the caller.
  if (Branch* b = data.DictBranches.Find(key)) b->Close = close;
}

std::vector<NodePtr>* BendaraAPI::Branch_Get_Nodes(BendaraData& data, int key) {
  Branch* b = data.DictBranches.Find(key);
  // This is the live list. Adding or removing nodes through it neither updates their
  // ConnectedBranches nor resamples the branch.
  return b ? &b->Nodes : nullptr;
}

float BendaraAPI::Branch_Get_Length(const BendaraData& data, int key) {
  const Branch* b = data.DictBranches.Find(key);
  // The stored length, not measured afresh; an unknown key gives 0.
  return b ? b->Length : 0.0f;
}

std::vector<Vector3>* BendaraAPI::Branch_Get_Vertices(BendaraData& data, int key) {
  Branch* b = data.DictBranches.Find(key);
  // Points into the branch, so it must not be kept after the branch is removed; an unknown key
  // gives null.
  return b ? &b->Vertices : nullptr;
}

std::vector<Vector3>* BendaraAPI::Branch_Get_Normals(BendaraData& data, int key) {
  Branch* b = data.DictBranches.Find(key);
  return b ? &b->Normals : nullptr;
}

std::vector<Vector3>* BendaraAPI::Branch_Get_Tangents(BendaraData& data, int key) {
  Branch* b = data.DictBranches.Find(key);
  return b ? &b->Tangents : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Node level

NodePtr BendaraAPI::CreateNodeObjects(BendaraData& data) {
  Bendara* owner = data.Bendara.get();
  engine::Scene* scene = owner ? owner->gameObject()->scene() : nullptr;
  engine::GameObject* p = engine::GameObject::Create("p", scene);
  engine::GameObject* p1 = engine::GameObject::Create("p1", scene);
  engine::GameObject* p2 = engine::GameObject::Create("p2", scene);
  if (owner) p->transform()->SetParent(owner->transform(), false);
  // Both handles are children of the point, so moving a node carries its handles along.
  p1->transform()->SetParent(p->transform(), false);
  p2->transform()->SetParent(p->transform(), false);
  auto node = std::make_shared<Node>();
  node->Point = p->transform();
  node->Point1 = p1->transform();
  node->Point2 = p2->transform();
  return node;
}

NodePtr BendaraAPI::Node_Create(BendaraData& data, Vector3 nodePos, SpaceType spaceType) {
  // A node closer than 0.00001 to the given position is returned instead of a new one. Callers may
  // therefore receive a node that already belongs to a branch, and its handles are left as they
  // are.
  for (auto [key, branch] : data.DictBranches)
    for (const NodePtr& n : branch.Nodes)
      if (!IsGone(n) && Vector3::Distance(n->Point->position(), nodePos) < 1e-5f) return n;
  NodePtr node = CreateNodeObjects(data);
  if (spaceType == SpaceType::Local)
    node->Point->SetLocalPosition(nodePos);
  else
    node->Point->SetPosition(nodePos);
  // Both handles start on the node itself, with no length, until they are set or smoothed.
  node->Point1->SetLocalPosition(Vector3::zero());
  node->Point2->SetLocalPosition(Vector3::zero());
  return node;
}

NodePtr BendaraAPI::Node_Selected(BendaraData& data) {
  Branch* b = data.DictBranches.Find(data.Selections._BranchKey);
  int i = data.Selections._NodeIndex;
  // The selection is stored as plain numbers and can outlive what it pointed at, so both the key
  // and the index are checked.
  if (!b || i < 0 || i >= static_cast<int>(b->Nodes.size())) return nullptr;
  return b->Nodes[i];
}

// With update false the samples stay as they were, so several edits can share one resampling at
// the end. The other setters with this flag work the same way.
void BendaraAPI::Node_Set_Position(BendaraData& data, NodePtr node, Vector3 pos, SpaceType space,
                                   bool update) {
  if (IsGone(node)) return;
  if (space == SpaceType::World)
    node->Point->SetPosition(pos);
  else
    node->Point->SetLocalPosition(pos);
  if (update) SplineCreationClass::UpdateNodeBranch(data, node);
}

Vector3 BendaraAPI::Node_Get_Position(const NodePtr& node, SpaceType space) {
  // Zero is also a valid position, so a caller that has to tell the cases apart must check the
  // node first.
  if (IsGone(node)) return Vector3::zero();
  return space == SpaceType::World ? node->Point->position() : node->Point->localPosition();
}

void BendaraAPI::Node_Handles_Set_Position(BendaraData& data, NodePtr node, Vector3 p1, Vector3 p2,
                                           SpaceType space, bool update) {
  if (IsGone(node) || !node->Point1 || !node->Point2) return;
  node->Point1->SetLocalPosition(Vector3::zero());
  node->Point2->SetLocalPosition(Vector3::zero());
  if (space == SpaceType::World) {
    node->Point1->SetPosition(p1);
    node->Point2->SetPosition(p2);
  } else {
    // Local values are offsets from the node: on an unrotated, unscaled node at (5, 0, 0), an
    // offset of (1, 0, 0) puts the handle at (6, 0, 0).
    node->Point1->SetLocalPosition(p1);
    node->Point2->SetLocalPosition(p2);
  }
  if (update) SplineCreationClass::UpdateNodeBranch(data, node);
}

static Vector3 HandlePosition(const engine::Ref<Transform>& h, SpaceType space) {
  Transform* t = h.get();
  if (!t) return Vector3::zero();
  return space == SpaceType::World ? t->position() : t->localPosition();
}

Vector3 BendaraAPI::Node_Get_Point1_Position(const NodePtr& node, SpaceType space) {
  return IsGone(node) ? Vector3::zero() : HandlePosition(node->Point1, space);
}

Vector3 BendaraAPI::Node_Get_Point2_Position(const NodePtr& node, SpaceType space) {
  return IsGone(node) ? Vector3::zero() : HandlePosition(node->Point2, space);
}

void BendaraAPI::Node_Set_Type(BendaraData& data, NodePtr node, NodeType type, bool update) {
  if (IsGone(node)) return;
  // The type lies in the shared data, so at a junction it changes for all records of the node at
  // once.
  node->SharedNodeData->_Type = type;
  if (update) SplineCreationClass::UpdateNodeBranch(data, node);
}

NodeType BendaraAPI::Node_Get_Type(const NodePtr& node) {
  return IsGone(node) ? NodeType::Smooth : node->SharedNodeData->_Type;
}

// Clamped, then truncated toward zero; NaN counts as 0.
static float ClampWhole(float v, float lo, float hi) {
  // Comparisons with NaN are false, so a clamp cannot be relied on to catch it.
  if (std::isnan(v)) return 0.0f;
  // For a range of 0 to 100, 57.9 becomes 57 and -3 becomes 0; for -180 to 180, -90.7 becomes -90.
  return std::trunc(engine::Mathf::Clamp(v, lo, hi));
}

void BendaraAPI::Node_Set_Speed(BendaraData& data, NodePtr node, float speed, bool update) {
  if (IsGone(node)) return;
  node->SharedNodeData->Speed = ClampWhole(speed, 0.0f, 100.0f);
  if (update) SplineCreationClass::UpdateNodeBranch(data, node);
}

float BendaraAPI::Node_Get_Speed(const NodePtr& node) {
  return IsGone(node) ? 0.0f : node->SharedNodeData->Speed;
}

void BendaraAPI::Node_Set_Normal(BendaraData& data, NodePtr node, float normalFactor, bool update) {
  if (IsGone(node)) return;
  // Unlike speed and type, the roll is kept in the record itself, so branches with separate
  // records for a junction can roll differently there.
  node->NormalAngle = ClampWhole(normalFactor, -180.0f, 180.0f);
  if (update) SplineCreationClass::UpdateNodeBranch(data, node);
}

float BendaraAPI::Node_Get_Normal(const NodePtr& node) {
  return IsGone(node) ? 0.0f : node->NormalAngle;
}

bool BendaraAPI::Node_Is_Shared(const NodePtr& node) { return !IsGone(node) && node->IsShared(); }

std::vector<int>* BendaraAPI::Node_Get_Connected_Branches(const NodePtr& node) {
  // The live list, or null without shared data; editing it does not touch the branches' own node
  // lists.
  return node && node->SharedNodeData ? &node->SharedNodeData->ConnectedBranches : nullptr;
}

void BendaraAPI::Node_Auto_Smooth_Handles(BendaraData& data, int key, int index) {
  Branch* branch = data.DictBranches.Find(key);
  if (!branch) return;
  const int n = static_cast<int>(branch->Nodes.size());
  NodePtr node, prev, next;
  // An index inside the branch smooths that very node between its two neighbours. An end index
  // picks a nearby node instead, since an end has a neighbour on one side only.
  if (index != 0 && index != n - 1) {
    if (index < 0 || index >= n) return;
    node = branch->Nodes[index];
    prev = branch->Nodes[index - 1];
    next = branch->Nodes[index + 1];
  } else if (n == 2) {
    // In a branch of two nodes only index 1 has an effect: it smooths node 0, provided that node
    // is a junction with a branch to continue from.
    if (index != 1) return;
    node = branch->Nodes[0];
    next = branch->Nodes[1];
    if (!node->IsShared()) return;
    // The previous node lies in another branch that continues through this one's first node.
    const std::vector<int>& keys = node->SharedNodeData->ConnectedBranches;
    // The keys are tried from the most recently added backwards, and the first branch that fits
    // supplies the previous node.
    for (int j = static_cast<int>(keys.size()) - 1; j >= 0 && !prev; --j) {
      if (keys[j] == key) continue;
      const Branch* other = data.DictBranches.Find(keys[j]);
      if (!other) continue;
      const int m = static_cast<int>(other->Nodes.size());
      if (m < 2) return;
      const NodePtr& first = other->Nodes.front();
      const NodePtr& last = other->Nodes.back();
      // Equal Point1 transforms mean both records have their handles the same way round. A branch
      // ending at the node runs on into this one when they match. One that starts there does so
      // only when they are swapped, since both lead away from the node.
      if (SameNode(first, node) && first->Point1.get() != node->Point1.get())
        prev = other->Nodes[1];
      else if (SameNode(last, node) && last->Point1.get() == node->Point1.get())
        prev = other->Nodes[m - 2];
    }
    if (!prev) return;
  } else {
    if (n < 3) return;
    // With five nodes, index 0 smooths node 1 and index 4 smooths node 3.
    const int mid = index == 0 ? 1 : n - 2;
    node = branch->Nodes[mid];
    prev = branch->Nodes[mid - 1];
    next = branch->Nodes[mid + 1];
  }
  if (IsGone(node) || IsGone(prev) || IsGone(next)) return;
  // Both handles lie parallel to the line between the neighbours, each 0.15 of its length, with
  // Point1 towards the previous node. For neighbours at (0, 0, 0) and (10, 0, 0) the offsets are
  // (-1.5, 0, 0) and (1.5, 0, 0).
  const Vector3 d = prev->Point->position() - next->Point->position();
  const Vector3 u = d.normalized();
  const float h = 0.15f * d.magnitude();
  // Written as local offsets though computed in world space; they agree on an unrotated,
  // unscaled spline object.
  Node_Handles_Set_Position(data, node, u * h, -u * h, SpaceType::Local, true);
  SplineCreationClass::UpdateBranch(data, key);
}

}  // namespace Tarnwick
