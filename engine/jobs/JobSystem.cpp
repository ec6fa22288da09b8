#include "engine/jobs/JobSystem.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>

#include <algorithm>

namespace engine {

void JobSystem::ParallelFor(int length, int batchSize, const std::function<void(int, int)>& body) {
  if (length <= 0) return;
  const int batch = std::max(batchSize, 1);
  if (batch >= length) {
    body(0, length);
    return;
  }
  // The simple partitioner keeps the batches exactly as asked instead of merging them.
  oneapi::tbb::parallel_for(
      oneapi::tbb::blocked_range<int>(0, length, static_cast<size_t>(batch)),
      [&body](const oneapi::tbb::blocked_range<int>& r) { body(r.begin(), r.end()); },
      oneapi::tbb::simple_partitioner());
}

int JobSystem::workerCount() { return std::max(1, oneapi::tbb::info::default_concurrency()); }

}  // namespace engine
