// The measurement CSV reader, through the -f computations and writers. One
// command a run, picked by the input's length modulo 3 (a blank line at the
// end, which the reader skips, moves an input to the next one):
//   0: -f file          the basic computation (no corrections beside the
//                       file), gm_1.ini in the working folder
//   1: -f file out.ini  the corrected computation, gm_1.ini at out.ini
//   2: -a id file out   7-bit levels, CT.dat and gm_1.ini printed from it
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

using namespace lutorix_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearScratchFolder();
  PutFile("panel.csv", data, size);
  switch (size % 3) {
    case 0:
      CheckComputedOutput(RunCommand({"-f", "panel.csv"}), "gm_1.ini");
      break;
    case 1:
      CheckComputedOutput(RunCommand({"-f", "panel.csv", "corrected.ini"}), "corrected.ini");
      break;
    default:
      PutFolder("seven");
      CheckComputedOutput(RunCommand({"-a", "ABC1234", "panel.csv", ScratchPath("seven/result")}),
                          "seven/gm_1.ini");
      break;
  }
  return 0;
}
