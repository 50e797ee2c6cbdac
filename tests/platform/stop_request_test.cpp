// Ctrl-C and SIGTERM noted instead of ending the process (POSIX signals; a
// Windows console's events cannot be raised from within the test).
#include "platform/stop_request.h"

#include <gtest/gtest.h>

#include <csignal>

namespace lutorix {
namespace {

volatile std::sig_atomic_t g_earlierCalls = 0;
extern "C" void EarlierHandler(int) { g_earlierCalls = g_earlierCalls + 1; }

TEST(CatchStopRequests, FirstRequestNotedThenWhatWasThereBefore) {
  std::signal(SIGINT, EarlierHandler);
  std::signal(SIGTERM, EarlierHandler);
  {
    const CatchStopRequests stops;
    EXPECT_EQ(stops.Received(), StopRequest::kNone);
    std::raise(SIGTERM);
    EXPECT_EQ(stops.Received(), StopRequest::kTerminate);
    std::raise(SIGINT);  // the first is kept
    EXPECT_EQ(stops.Received(), StopRequest::kTerminate);
  }
  EXPECT_EQ(g_earlierCalls, 0);
  std::raise(SIGINT);
  std::raise(SIGTERM);
  EXPECT_EQ(g_earlierCalls, 2);
  {
    const CatchStopRequests stops;  // a new one starts with nothing received
    EXPECT_EQ(stops.Received(), StopRequest::kNone);
    std::raise(SIGINT);
    EXPECT_EQ(stops.Received(), StopRequest::kInterrupt);
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

// A job a shell started in the background ignores Ctrl-C, and goes on doing so.
TEST(CatchStopRequests, IgnoredSignalStaysIgnored) {
  std::signal(SIGINT, SIG_IGN);
  {
    const CatchStopRequests stops;
    std::raise(SIGINT);
    EXPECT_EQ(stops.Received(), StopRequest::kNone);
  }
  std::raise(SIGINT);  // still ignored
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace
}  // namespace lutorix
