#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/jobs/SystemInfo.h"

namespace {

// Every item runs exactly once, in batches of the asked size (the last one shorter), whatever the
// batch size; a batch size below 1 means single items.
TEST(JobSystem, ParallelForRunsEveryItemOnceInBatches) {
  struct Case {
    int length, batch, expectedBatches;
  } cases[] = {{1000, 100, 10}, {1000, 333, 4}, {7, 0, 7}, {7, -3, 7}, {5, 50, 1}, {0, 10, 0}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> hits(static_cast<size_t>(c.length));
    std::atomic<int> batches{0}, oversized{0};
    engine::JobSystem::ParallelFor(c.length, c.batch, [&](int begin, int end) {
      ++batches;
      if (end - begin > std::max(c.batch, 1)) ++oversized;
      for (int i = begin; i < end; ++i) ++hits[static_cast<size_t>(i)];
    });
    for (int i = 0; i < c.length; ++i)
      ASSERT_EQ(hits[static_cast<size_t>(i)], 1) << "item " << i << " of " << c.length;
    EXPECT_EQ(batches, c.expectedBatches) << c.length << " items, batch " << c.batch;
    EXPECT_EQ(oversized, 0) << c.length << " items, batch " << c.batch;
  }
}

TEST(SystemInfo, ReportsTheProcessors) {
  EXPECT_GE(engine::SystemInfo::processorCount(), 1);
  EXPECT_EQ(engine::SystemInfo::processorCount(), engine::JobSystem::workerCount());
  EXPECT_FALSE(engine::SystemInfo::processorType().empty());
}

}  // namespace
