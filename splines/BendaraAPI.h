#pragma once
// Building and editing operations on splines. Every operation takes the spline's BendaraData
// first, keeps the node graph consistent (a key is in a node's ConnectedBranches exactly when that
// branch holds the node; branches meet only at their ends) and resamples what it changed.
// Operations given a key that is not in the map, or a node that is gone (its Point destroyed),
// return without change.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "splines/BendaraData.h"
#include "splines/Follower.h"
#include "splines/Node.h"

namespace Tarnwick {

class BendaraAPI {
 public:
  using BranchAdded = engine::Event<int>;
  using BranchDeleted = engine::Event<int>;
  static inline BranchAdded Branch_Added;      // the new branch key
  static inline BranchDeleted Branch_Deleted;  // the removed branch key

  // --- Spline level ---
  // A scene object "Bendara" at `position` (world) with a Bendara component; returns its data.
  static BendaraData* Bendara_Create(engine::Vector3 position);
  static BranchDictionary* Bendara_Get_Branches_List(BendaraData* bendaraData);
  // No range check; resamples everything.
  static void Bendara_Set_Smoothness(BendaraData& bendaraData, int smoothness);
  static int Bendara_Get_Smoothness(const BendaraData& bendaraData);
  static void Bendara_Set_Reference_Axis(BendaraData& bendaraData, RefAxis axis);
  static RefAxis Bendara_Get_Reference_Axis(const BendaraData& bendaraData);
  // A child object `modifierName` of the spline object at local (0, 0, 0) for a spline mesh; it
  // gets a mesh renderer and a mesh filter unless the name is exactly "DeformedMesh".
  static engine::GameObject* AddMeshHolder(BendaraData& bendaraData,
                                           const std::string& modifierName);
  // Rotates the point about the origin, counter-clockwise, by `aDegree` degrees.
  static engine::Vector2 Vector2_Rotate_Around_Pivot(engine::Vector2 aPoint, float aDegree);

  // --- Branch level ---
  // New empty branch: key 0 on an empty spline, else one more than the largest key. Selects it,
  // raises Branch_Added and returns the selected key after the handlers ran.
  static int Branch_Create(BendaraData& bendaraData);
  // The selected branch (creating one on an empty spline), or nullptr.
  static Branch* Branch_Selected(BendaraData& bendaraData);
  static void Branch_Add_Node_End(BendaraData& bendaraData, int branchKey, NodePtr nodeToAdd);
  static void Branch_Add_Node_Beginning(BendaraData& bendaraData, int branchKey, NodePtr nodeToAdd);
  // Inserts at `index` (0 to the node count). An index outside that range, or a place that would
  // bury a junction inside a branch, changes nothing.
  static void Branch_Add_Node_At_Index(BendaraData& bendaraData, int branchKey, NodePtr nodeToAdd,
                                       int index);
  // A new node at `distance` (drawing units) along the branch, inserted in the segment there.
  static NodePtr CreateNode_At_Distance(BendaraData& bendaraData, int branchKey, float distance);
  // Splits the branch holding an interior, unshared node so the node ends one part and starts
  // the other.
  static void Branch_Break(BendaraData& bendaraData, NodePtr node);
  static void Branch_Reverse(BendaraData& bendaraData, int branchKey);
  static void Branch_Close(BendaraData& bendaraData, int branchKey, bool close);
  static std::vector<NodePtr>* Branch_Get_Nodes(BendaraData& bendaraData, int branchKey);
  static float Branch_Get_Length(const BendaraData& bendaraData, int branchKey);
  static std::vector<engine::Vector3>* Branch_Get_Vertices(BendaraData& bendaraData, int branchKey);
  static std::vector<engine::Vector3>* Branch_Get_Normals(BendaraData& bendaraData, int branchKey);
  static std::vector<engine::Vector3>* Branch_Get_Tangents(BendaraData& bendaraData, int branchKey);

  // --- Node level ---
  // The existing node within 1e-5 of `nodePos` (compared with world positions), or a new node
  // "p" with handles "p1", "p2" under the spline object, belonging to no branch.
  static NodePtr Node_Create(BendaraData& bendaraData, engine::Vector3 nodePos,
                             SpaceType spaceType);
  static NodePtr Node_Selected(BendaraData& bendaraData);
  static void Node_Set_Position(BendaraData& bendaraData, NodePtr node, engine::Vector3 nodePos,
                                SpaceType spaceType, bool updateSpline);
  static engine::Vector3 Node_Get_Position(const NodePtr& node, SpaceType spaceType);
  static void Node_Handles_Set_Position(BendaraData& bendaraData, NodePtr node,
                                        engine::Vector3 point1Pos, engine::Vector3 point2Pos,
                                        SpaceType spaceType, bool updateSpline);
  static engine::Vector3 Node_Get_Point1_Position(const NodePtr& node, SpaceType spaceType);
  static engine::Vector3 Node_Get_Point2_Position(const NodePtr& node, SpaceType spaceType);
  static void Node_Set_Type(BendaraData& bendaraData, NodePtr node, NodeType newNodeType,
                            bool updateSpline);
  static NodeType Node_Get_Type(const NodePtr& node);
  // Clamped to [0, 100] and truncated to a whole number.
  static void Node_Set_Speed(BendaraData& bendaraData, NodePtr node, float speed,
                             bool updateSpline);
  static float Node_Get_Speed(const NodePtr& node);
  // Roll angle in degrees, clamped to [-180, 180] and truncated to a whole number.
  static void Node_Set_Normal(BendaraData& bendaraData, NodePtr node, float NormalFactor,
                              bool updateSpline);
  static float Node_Get_Normal(const NodePtr& node);
  static bool Node_Is_Shared(const NodePtr& node);
  // The node's own list (not a copy), or nullptr for no node.
  static std::vector<int>* Node_Get_Connected_Branches(const NodePtr& node);
  // Swaps which handle plays the first handle in this branch (a new record in this branch only).
  static void Node_FlipHandles(BendaraData& bendaraData, int _BranchKey, int _NodeIndex);
  // Symmetric handles along the line between the neighbours, 0.15 of their distance each.
  static void Node_Auto_Smooth_Handles(BendaraData& bendaraData, int branchKey, int nodeIndex);

  // --- Junctions and removal ---
  // An independent copy of the node (same place, handle offsets, type, speed, scale), in no branch.
  static NodePtr Node_Duplicate(BendaraData& bendaraData, NodePtr originNode);
  // Welds originNode onto targetNode: the origin's branches hold the target instead and the
  // origin's objects are destroyed. Changes nothing when the weld cannot keep the graph sound
  // (same node, a branch in common, the target in the selected branch, a closed branch).
  static void Node_Fuse(BendaraData& bendaraData, NodePtr originNode, NodePtr targetNode);
  // Undoes a weld: every branch gets its own copy of the node.
  static void Node_Diffuse(BendaraData& bendaraData, NodePtr node);
  // Joins the two branches meeting at the node into the first one.
  static void Node_Compound(BendaraData& bendaraData, NodePtr node);
  // Joins branch 2 into branch 1; returns branchKey1.
  static int Branch_Merge(BendaraData& bendaraData, int branchKey1, int branchKey2);
  // Gives the branch its own copies of its shared end nodes.
  static void Branch_Diffuse(BendaraData& bendaraData, int branchKey);
  // Removes the node from every branch and destroys its objects; branches left with fewer than
  // two nodes are deleted.
  static void Node_Remove(BendaraData& bendaraData, NodePtr nodeToRemove);
  // Removes the branch (its nodes' scene objects stay) and raises Branch_Deleted.
  static void Branch_Delete(BendaraData& bendaraData, int branchKey);
  static void Branches_Clean_Empty(BendaraData& bendaraData);
  // Rebuilds the connection lists of junction nodes and resamples everything.
  static void Fix_ConnectedBranches(BendaraData& bendaraData);
  static std::vector<NodePtr> Bendara_Get_All_Shared_Nodes(BendaraData& bendaraData);
  static std::vector<NodePtr> Bendara_Get_All_Nodes(BendaraData& bendaraData);

  // --- Followers (BendaraAPIFollowers.cpp) ---
  // A follower with the defaults, appended to the SimpleFollowersClass of the spline object (one
  // is added when there is none); null for data without an owning spline object.
  static FollowerPtr Follower_Create(BendaraData& bendaraData);
  // Removes the follower from that component's list (adding the component when there is none).
  static void Follower_Delete(BendaraData& bendaraData, const FollowerPtr& follower);
  static void Follower_Set_SceneObject(Follower& follower, engine::GameObject* sceneObject);
  static engine::GameObject* Follower_Get_SceneObject(const Follower& follower);
  static void Follower_Set_Speed(Follower& follower,
                                 float speed);  // units per second at vertex speed 100
  static float Follower_Get_Speed(const Follower& follower);
  static void Follower_Set_Distance(Follower& follower, float distance);  // from the branch start
  static float Follower_Get_Distance(const Follower& follower);
  static void Follower_Set_Branch(Follower& follower, int branchKey);
  static int Follower_Get_Branch(const Follower& follower);
  static void Follower_Set_AnimationState(Follower& follower, Switch animation);
  static Switch Follower_Get_AnimationState(const Follower& follower);
  static void Follower_Set_AnimationType(Follower& follower, FollowerAnimation type);
  static FollowerAnimation Follower_Get_AnimationType(const Follower& follower);

 private:
  // The key of a newly created branch (Branch_Create reports the selection instead).
  static int CreateBranch(BendaraData& bendaraData);
  static NodePtr CreateNodeObjects(BendaraData& bendaraData);
  static void FlipHandles(BendaraData& bendaraData, int branchKey, int nodeIndex, bool negateAngle);
  static bool AddNodeAtEnd(BendaraData& bendaraData, int branchKey, const NodePtr& node,
                           bool atBeginning);
};

}  // namespace Tarnwick
