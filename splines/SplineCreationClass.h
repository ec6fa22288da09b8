#pragma once
// Curve sampling: turns the nodes of a branch into its sampled polyline (vertices, tangents,
// normals, rotations, speeds, scales, cumulative distances), all in world space and in 32-bit
// float arithmetic; and projection of the nodes onto the colliders below them. Update_Spline
// tells consumers (followers, meshes) that branches were resampled.
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "splines/BendaraData.h"
#include "splines/Node.h"

namespace Tarnwick {

class SplineCreationClass {
 public:
  // Argument: the node whose branches were resampled, or nullptr after a full resampling.
  using OnUpdate = engine::Event<Node*>;
  static inline OnUpdate Update_Spline;

  // Resamples one branch from scratch; nothing when the key is not in the map. Raises nothing.
  static void UpdateBranch(BendaraData& bendaraData, int branchKey);
  // UpdateBranch for every key in the node's ConnectedBranches, then Update_Spline(node).
  static void UpdateNodeBranch(BendaraData& bendaraData, const NodePtr& node);
  // UpdateBranch for every branch in map order, then Update_Spline(nullptr), even without branches.
  static void UpdateAllBranches(BendaraData& bendaraData);
  // Drops every node (and, if asked, its handles) onto the ground below it, then UpdateAllBranches.
  static void ProjectSpline(BendaraData& bendaraData);

 private:
  // Appends the samples of the segment from node pointB to node pointA, from sample index g on.
  static void CubicBezier(BendaraData& bendaraData, Branch& branch, Node& pointA, Node& pointB,
                          int g, engine::Vector3 reference);
  static engine::Vector3 CalculateCubicBezier(float t, engine::Vector3 p0, engine::Vector3 p1,
                                              engine::Vector3 p2, engine::Vector3 p3);
  static engine::Vector3 CalculateTangent(float t, engine::Vector3 p0, engine::Vector3 p1,
                                          engine::Vector3 p2, engine::Vector3 p3);
};

}  // namespace Tarnwick
