#include "spline_meshes/MeshDeformationJob.h"

#include <algorithm>

namespace Tarnwick {

SegmentSearch::SegmentSearch(std::span<const SplineData> samples) {
  count_ = static_cast<int>(samples.size());
  distances_.resize(samples.size());
  for (size_t k = 0; k < samples.size(); ++k) distances_[k] = samples[k].distance;
  start_.assign(1, 0);
  if (count_ < 2) return;
  const float length = distances_.back();
  // About two buckets per sample: most lookups land on their segment or the one after.
  buckets_ = std::max(1, 2 * (count_ - 1));
  bucketsPerUnit_ =
      length > 0.0f && std::isfinite(length) ? static_cast<float>(buckets_) / length : 0.0f;
  maxBucket_ = static_cast<float>(buckets_);
  start_.assign(static_cast<size_t>(buckets_), 0);
  int k = 0;
  const int last = count_ - 2;
  for (int b = 0; b < buckets_; ++b) {
    const float z = bucketsPerUnit_ > 0.0f ? static_cast<float>(b) / bucketsPerUnit_ : 0.0f;
    while (k < last && distances_[k + 1] <= z) ++k;
    start_[static_cast<size_t>(b)] = k;
  }
}

}  // namespace Tarnwick
