// A gm_1.ini given to -r: read key by key through the profile-string
// functions into a CT.dat image, written beside it.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

using namespace lutorix_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearScratchFolder();
  PutFile("gm_1.ini", data, size);
  CheckOutput(RunCommand({"-r", ScratchPath("gm_1.ini")}), "CT.dat");
  return 0;
}
