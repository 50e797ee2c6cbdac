// The level-correction CSV reader, beside a good measurement file. One
// command a run, picked by the input's length modulo 2:
//   0: -f file          the computation the table selects (basic unless it
//                       held 144 or 288 values), then gm_1.ini
//   1: -w id file out   the table read written back as LCD_C.dat
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

using namespace lutorix_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kPanel = SourceFile("examples/panel.csv");
  ClearScratchFolder();
  PutFolder("in");
  PutFile("in/panel.csv", kPanel);
  PutFile("in/lxCorrections.csv", data, size);
  const std::string panel = ScratchPath("in/panel.csv");
  if (size % 2 == 0) {
    CheckComputedOutput(RunCommand({"-f", panel}), "gm_1.ini");
  } else {
    CheckOutput(RunCommand({"-w", "ABC1234", panel, ScratchPath("panel.dat")}), "LCD_C.dat");
  }
  return 0;
}
