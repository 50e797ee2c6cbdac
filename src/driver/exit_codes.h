// Process exit codes.
#pragma once

namespace lutorix {

enum ExitCode : int {
  kExitSuccess = 0,
  kExitUsage = 1,        // the usage text was printed
  kExitInput = 2,        // input missing, unreadable or incomplete; or the template delivered
  kExitComputation = 3,  // the gamma computation failed
  kExitOutput = 4,       // an output file could not be written
  kExitLotPanels = 5,    // --lot: some panel failed its tolerances or was not calibrated
  kExitLotRetest = 6,    // --lot: none failed, but some panel is to be measured again
  // --lot stopped before every panel was done, as the shells report a
  // process the signal ended: 128 + SIGINT, 128 + SIGTERM.
  kExitInterrupted = 130,  // Ctrl-C (SIGINT; a Windows console's Ctrl-C or Ctrl-Break)
  kExitTerminated = 143,   // SIGTERM
};

}  // namespace lutorix
