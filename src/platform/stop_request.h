// Ctrl-C and the request to end, for a long run that stops between its
// pieces of work instead of in the middle of one: SIGINT and SIGTERM on
// POSIX, the console's Ctrl-C and Ctrl-Break on Windows.
#pragma once

namespace lutorix {

enum class StopRequest {
  kNone,
  kInterrupt,  // Ctrl-C: SIGINT, or a Windows console's Ctrl-C or Ctrl-Break
  kTerminate,  // SIGTERM
};

// While one lives, the first Ctrl-C or SIGTERM no longer ends the process:
// it is noted for Received(). The next one ends the process as the system
// does (outputs are renamed into place, so every file is still whole). Its
// end puts back what was there before and forgets what was received. The
// note is one per process: one at a time, made and ended on one thread;
// Received() may be asked from any thread.
class CatchStopRequests {
 public:
  CatchStopRequests();
  ~CatchStopRequests();
  CatchStopRequests(const CatchStopRequests&) = delete;
  CatchStopRequests& operator=(const CatchStopRequests&) = delete;

  // The first request received since this object was made; kNone while none.
  StopRequest Received() const;
};

}  // namespace lutorix
