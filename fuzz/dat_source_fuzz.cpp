// The DAT source reader and its level-correction file: the first 753 bytes
// of the input are the measurement file (LCD_B.dat; the reader takes no more
// and reads a shorter file as if padded with zeros), any bytes after them
// LCD_C.dat. One command a run, picked by the header's reserved byte, which
// the reader ignores:
//   even: -b folder out.ini  the computation the corrections select, gm_1.ini
//   odd:  -v file out        always the corrected computation, CT.dat
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "sourcedata/source_layout.h"

using namespace lutorix_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearScratchFolder();
  const SplitInput input = SplitAt(data, size, lutorix::kDatFileSize);
  PutFolder("src");
  PutFile("src/LCD_B.dat", input.first);
  if (!input.second.empty()) PutFile("src/LCD_C.dat", input.second);
  const bool odd = size > lutorix::kDatReserved && data[lutorix::kDatReserved] % 2 != 0;
  if (!odd) {
    CheckComputedOutput(RunCommand({"-b", ScratchPath("src"), ScratchPath("out.ini")}), "out.ini");
  } else {
    CheckComputedOutput(RunCommand({"-v", ScratchPath("src/LCD_B.dat"), ScratchPath("result")}),
                        "CT.dat");
  }
  return 0;
}
