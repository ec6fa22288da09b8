#include "engine/jobs/JobSystem.h"

#ifndef __EMSCRIPTEN__
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#endif

#include <algorithm>

namespace engine {

void JobSystem::ParallelFor(int length, int batchSize, const std::function<void(int, int)>& body) {
  if (length <= 0) return;
  const int batch = std::max(batchSize, 1);
  if (batch >= length) {
    body(0, length);
    return;
  }
#ifdef __EMSCRIPTEN__
  // No threads in the browser: the same batches, one after another.
  for (int begin = 0, end = 0; begin < length; begin = end) {
    end = begin + std::min(batch, length - begin);
    body(begin, end);
  }
#else
  // One task per batch, so batches are exactly the asked size (a partitioner splitting the item
  // range would halve it into smaller ones).
  const int batches = (length - 1) / batch + 1;
  oneapi::tbb::parallel_for(
      oneapi::tbb::blocked_range<int>(0, batches, 1),
      [&](const oneapi::tbb::blocked_range<int>& r) {
        for (int b = r.begin(); b < r.end(); ++b) {
          const int begin = b * batch;
          body(begin, begin + std::min(batch, length - begin));
        }
      },
      oneapi::tbb::simple_partitioner());
#endif
}

int JobSystem::workerCount() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  return std::max(1, oneapi::tbb::info::default_concurrency());
#endif
}

}  // namespace engine
