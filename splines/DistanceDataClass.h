#pragma once
// The library's distance query: a distance along a branch (drawing units from its first vertex)
// to a position and rotation, interpolated between the two samples around it. The ball chain, the
// building operations, followers and deformed meshes all place things through it.
#include <vector>

#include "splines/BendaraData.h"
#include "splines/Branch.h"
#include "splines/DistanceData.h"
#include "splines/Follower.h"

namespace Tarnwick {

class DistanceDataClass {
 public:
  // Index: the last segment start (0 to vertex count - 2) whose distance does not exceed
  // `verDistOnAxis`, 0 when none does; Position and Rotation blended within that segment (the
  // fraction clamped to [0, 1], 0 on a zero-length segment). Distances before the start or past
  // the end give the end points. One vertex gives that vertex; none gives a default record.
  static DistanceData DataExtraction(const Branch& branch, float verDistOnAxis);

  // The follower form, on the follower's branch at its Distance: a distance before the start
  // keeps the follower's previous segment. Facing along the branch when `isForward` or
  // `flipDirection`, against it otherwise, turned round while the follower is in Reverse; the
  // rotation is blended between the samples' (tangent, normal) frames when the spline's
  // InterpolateRotation is On, else taken from the segment. Stored in the follower's
  // DistanceData and returned; a branch the follower cannot use (see FollowableSamples) leaves
  // it unchanged.
  static DistanceData DataExtraction(const BendaraData& bendaraData, Follower& follower,
                                     bool isForward, bool flipDirection);
  // How many leading samples carry everything a follower reads (vertex, distance, tangent,
  // normal, speed); a follower needs two.
  static int FollowableSamples(const Branch& branch);

  // The last index in 0 to count - 2 whose distance does not exceed `distance`, or -1 when there
  // is none (a distance before the first sample, or NaN). Binary search: `distances` never
  // decreases over its first `count` entries.
  static int SegmentIndex(const std::vector<float>& distances, int count, float distance);
};

}  // namespace Tarnwick
