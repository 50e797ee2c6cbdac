#include "platform/stop_request.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lutorix {

namespace {

// The request received, set by a signal handler (or the console's handler
// thread on Windows): a lock-free atomic is safe to store there.
static_assert(ATOMIC_INT_LOCK_FREE == 2, "the stop note must be lock-free");
std::atomic<int> g_received{static_cast<int>(StopRequest::kNone)};

// The first request is kept; false when one was already there.
bool Note(StopRequest request) {
  int none = static_cast<int>(StopRequest::kNone);
  return g_received.compare_exchange_strong(none, static_cast<int>(request));
}

#ifdef _WIN32

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // A second Ctrl-C goes on to the system's handler, which ends the process.
  return Note(StopRequest::kInterrupt) ? TRUE : FALSE;
}

#else

struct sigaction g_earlierInterrupt, g_earlierTerminate;

extern "C" void OnSignal(int signal) {
  Note(signal == SIGTERM ? StopRequest::kTerminate : StopRequest::kInterrupt);
}

// A signal ignored when the process started (a job started in the
// background by a shell) stays ignored.
void Catch(int signal, struct sigaction* earlier) {
  sigaction(signal, nullptr, earlier);
  if (earlier->sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the next signal of the kind ends the process. SA_RESTART:
  // reads and writes under way on any thread go on.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(signal, &action, earlier);
}

#endif

}  // namespace

CatchStopRequests::CatchStopRequests() {
  g_received = static_cast<int>(StopRequest::kNone);
#ifdef _WIN32
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  Catch(SIGINT, &g_earlierInterrupt);
  Catch(SIGTERM, &g_earlierTerminate);
#endif
}

CatchStopRequests::~CatchStopRequests() {
#ifdef _WIN32
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
#else
  sigaction(SIGINT, &g_earlierInterrupt, nullptr);
  sigaction(SIGTERM, &g_earlierTerminate, nullptr);
#endif
  g_received = static_cast<int>(StopRequest::kNone);
}

StopRequest CatchStopRequests::Received() const {
  return static_cast<StopRequest>(g_received.load());
}

}  // namespace lutorix
