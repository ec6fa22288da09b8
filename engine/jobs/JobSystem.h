#pragma once
// Parallel-for on the worker threads. Every thread call of the engine lives in JobSystem.cpp, so
// a platform without threads can run the same jobs inline.
// Depends on: oneTBB (in the .cpp only).
#include <functional>

namespace engine {

class JobSystem {
 public:
  // body(begin, end) for consecutive batches of `batchSize` items covering [0, length), spread
  // over the worker threads; returns once every batch is done. A batch size below 1 is 1.
  // Batches may run at the same time: each must touch only what its own items own.
  static void ParallelFor(int length, int batchSize,
                          const std::function<void(int begin, int end)>& body);
  // Threads that run jobs at once (the processors the system reports), at least 1.
  static int workerCount();
};

}  // namespace engine
