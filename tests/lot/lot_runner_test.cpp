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
        [&](std::size_t done) { dones.push_back(done); }, [] { return false; });
    EXPECT_EQ(calls, std::vector<int>(100, 1)) << jobs;
    ASSERT_EQ(dones.size(), 100u) << jobs;
    for (std::size_t k = 0; k < dones.size(); ++k) EXPECT_EQ(dones[k], k + 1) << jobs;
  }
}

// Once stopped, no panel starts; those under way finish and are counted.
TEST(RunPanels, StopEndsTheRunBetweenPanels) {
  for (int jobs : {1, 2, 8}) {
    std::vector<std::atomic<int>> calls(100);
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> started{0};
    const std::size_t made = RunPanels(
        calls.size(), jobs,
        [&](std::size_t i) {
          ++calls[i];
          if (++started == 10) stop = true;
        },
        [](std::size_t) {}, [&] { return stop.load(); });
    EXPECT_GE(made, 10u) << jobs;
    EXPECT_LT(made, 10u + static_cast<std::size_t>(jobs)) << jobs;
    EXPECT_EQ(made, started.load()) << jobs;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].load(), i < made ? 1 : 0) << jobs << " " << i;
    }
  }
}

TEST(RunPanels, NothingToDo) {
  int calls = 0;
  EXPECT_EQ(RunPanels(
                0, 4, [&](std::size_t) { ++calls; }, [&](std::size_t) { ++calls; },
                [] { return false; }),
            0u);
  EXPECT_EQ(calls, 0);
  EXPECT_GE(DefaultJobs(), 1);
}

}  // namespace
}  // namespace lutorix
