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

}  // namespace Tarnwick
