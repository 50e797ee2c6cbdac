// The BIN source reader and its level-correction file: the first 769 bytes
// of the input are the measurement file (native.bin), any bytes after them
// adj.bin. One command a run, picked by the trailer's last byte, which the
// readers ignore:
//   even: -z folder out  the corrected computation, CT.dat
//   odd:  -q file out    the measurements dumped as CSV text
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "sourcedata/source_layout.h"

using namespace lutorix_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ClearScratchFolder();
  const SplitInput input = SplitAt(data, size, lutorix::kBinFileSize);
  PutFolder("src");
  PutFile("src/native.bin", input.first);
  if (!input.second.empty()) PutFile("src/adj.bin", input.second);
  const bool odd = size > lutorix::kBinTrailerEnd && data[lutorix::kBinTrailerEnd] % 2 != 0;
  if (!odd) {
    CheckComputedOutput(RunCommand({"-z", ScratchPath("src"), ScratchPath("result")}), "CT.dat");
  } else {
    CheckOutput(RunCommand({"-q", ScratchPath("src/native.bin"), ScratchPath("dump.csv")}),
                "dump.csv");
  }
  return 0;
}
