/*
 * Finds the segment of a sampled branch that holds a distance and blends position and rotation
 * inside it. Both DataExtraction forms share the binary search in SegmentIndex. The follower form
 * takes branch and distance from the follower, chooses a facing and stores the placement back,
 * where the next call finds it as a fallback.
 */
#include "splines/DistanceDataClass.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Tarnwick {

using engine::Quaternion;
using engine::Vector3;

int DistanceDataClass::SegmentIndex(const std::vector<float>& distances, int count,
                                    float distance) {
  if (count < 2) return count == 1 && distances[0] <= distance ? 0 : -1;
  // First segment start past the distance; the one before it is the answer. NaN compares false
  // everywhere and so finds none, as a linear scan would.
  auto first = distances.begin();
  // The last sample starts no segment, so it is left out of the search. With distances 0, 2, 5, a
  // distance of 2 gives 1, 5 or more also gives 1, and -1 gives -1.
  auto past = std::partition_point(first, first + (count - 1),
                                   [distance](float d) { return d <= distance; });
  return static_cast<int>(past - first) - 1;
}

DistanceData DistanceDataClass::DataExtraction(const Branch& branch, float verDistOnAxis) {
  const std::vector<Vector3>& v = branch.Vertices;
  const std::vector<float>& d = branch.VerticesDistance;
  const std::vector<Quaternion>& r = branch.VerticesRotation;
  const int count = static_cast<int>(std::min(v.size(), d.size()));
  DistanceData out;
  if (count == 0) return out;
  if (count == 1) {
    out.Position = v[0];
    if (!r.empty()) out.Rotation = r[0];
    return out;
  }
  const int i = std::max(0, SegmentIndex(d, count, verDistOnAxis));
  const float span = d[i + 1] - d[i];
  // With distances 0, 2, 5 and a query of 3.5, i is 1, span is 3 and s is 0.5. The zero test
  // avoids a division by zero where two samples coincide.
  const float s = span == 0.0f ? 0.0f : engine::Mathf::Clamp01((verDistOnAxis - d[i]) / span);
  out.Index = i;
  out.Position = v[i] + s * (v[i + 1] - v[i]);
  // Hand-built branches may carry no rotations; the others always do.
  if (r.size() > static_cast<std::size_t>(i + 1))
    out.Rotation = Quaternion::Lerp(r[i], r[i + 1], s);
  else if (r.size() > static_cast<std::size_t>(i))
    out.Rotation = r[i];
  return out;
}

int DistanceDataClass::FollowableSamples(const Branch& b) {
  return static_cast<int>(std::min({b.Vertices.size(), b.VerticesDistance.size(), b.Tangents.size(),
                                    b.Normals.size(), b.Speed.size()}));
}

DistanceData DistanceDataClass::DataExtraction(const BendaraData& bendaraData, Follower& follower,
                                               bool isForward, bool flipDirection) {
  const Branch* branch = bendaraData.DictBranches.Find(follower._BranchKey);
  const int count = branch ? FollowableSamples(*branch) : 0;
  if (count < 2) return follower.DistanceData;
  const std::vector<Vector3>& v = branch->Vertices;
  const std::vector<float>& d = branch->VerticesDistance;
  int i = SegmentIndex(d, count, follower.Distance);
  // The previous segment may belong to another, longer branch: keep it inside this one.
  if (i < 0) i = std::clamp(follower.DistanceData.Index, 0, count - 2);
  const float span = d[i + 1] - d[i];
  const float s = span == 0.0f ? 0.0f : engine::Mathf::Clamp01((follower.Distance - d[i]) / span);

  // Reverse is applied last: with both arguments false the facing is -1, and Reverse turns it to
  // 1.
  float facing = (isForward || flipDirection) ? 1.0f : -1.0f;
  if (follower.Reverse) facing = -facing;
  DistanceData out;
  out.Index = i;
  out.Position = v[i] + s * (v[i + 1] - v[i]);
  const std::vector<Vector3>& n = branch->Normals;
  if (bendaraData.SplineSettings.InterpolateRotation == Switch::On) {
    const std::vector<Vector3>& t = branch->Tangents;
    out.Rotation = Quaternion::Lerp(Quaternion::LookRotation(facing * t[i], n[i]),
                                    Quaternion::LookRotation(facing * t[i + 1], n[i + 1]), s);
  } else {
    // The chord and the first sample's normal stay the same all along the segment, so here the
    // rotation changes in steps from segment to segment.
    out.Rotation = Quaternion::LookRotation(facing * (v[i + 1] - v[i]), n[i]);
  }
  follower.DistanceData = out;
  return out;
}

}  // namespace Tarnwick
