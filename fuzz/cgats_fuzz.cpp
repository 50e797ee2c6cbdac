// The CGATS reader (.ti3 measurements), through the modes that take them.
// One command a run, picked by the input's length modulo 3 (a blank line at
// the end, which the reader skips, moves an input to the next one):
//   0: -c id file out   the standard computation, CT.dat and gm_1.ini
//   1: --refine id file out   the fitted model, its extra levels included
//   2: --to-ti3 file out.ti3  the readings written back as CGATS
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

using namespace lutorix_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearScratchFolder();
  PutFile("panel.ti3", data, size);
  PutFolder("out");
  switch (size % 3) {
    case 0:
      CheckComputedOutput(RunCommand({"-c", "ABC1234", "panel.ti3", ScratchPath("out/result")}), "out/CT.dat");
      break;
    case 1:
      CheckComputedOutput(RunCommand({"--refine", "ABC1234", "panel.ti3", ScratchPath("out/result")}),
                          "out/CT.dat");
      break;
    default:
      CheckOutput(RunCommand({"--to-ti3", "panel.ti3", ScratchPath("out/back.ti3")}), "out/back.ti3");
      break;
  }
  return 0;
}
