// One piece of work per panel on several threads.
#include "lot/lot_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace lutorix {
namespace {

TEST(RunPanels, EveryIndexOnceResultsByIndexWhateverTheThreads) {
  for (int jobs : {1, 2, 3, 8, 300}) {
    std::vector<int> calls(100, 0);
    std::vector<std::size_t> dones;
    RunPanels(
        calls.size(), jobs, [&](std::size_t i) { ++calls[i]; },
        [&](std::size_t done) { dones.push_back(done); });
    EXPECT_EQ(calls, std::vector<int>(100, 1)) << jobs;
    ASSERT_EQ(dones.size(), 100u) << jobs;
    for (std::size_t k = 0; k < dones.size(); ++k) EXPECT_EQ(dones[k], k + 1) << jobs;
  }
}

TEST(RunPanels, NothingToDo) {
  int calls = 0;
  RunPanels(0, 4, [&](std::size_t) { ++calls; }, [&](std::size_t) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_GE(DefaultJobs(), 1);
}

}  // namespace
}  // namespace lutorix
