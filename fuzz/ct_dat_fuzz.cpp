// A CT.dat given to -k, printed as gm_1.ini. The reader takes only files of
// exactly 18342 bytes, so an input of any other size is also run cut or
// padded with zeros to that size, to reach the printer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/values.h"
#include "fuzz_support.h"

using namespace lutorix_fuzz;

namespace {

void RunOn(const std::string& image) {
  ClearScratchFolder();
  PutFile("CT.dat", image);
  CheckOutput(RunCommand({"-k", ScratchPath("CT.dat"), ScratchPath("gm_1.ini")}), "gm_1.ini");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size);
  RunOn(image);
  if (size != lutorix::kCtDatImageSize) {
    image.resize(lutorix::kCtDatImageSize, '\0');
    RunOn(image);
  }
  return 0;
}
