#include "calibration/ct_dat_image.h"

#include <cstring>
#include <vector>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

static_assert(kHeaderSize == kHeaderNativeGamut + 8 * 4, "header ends after the native gamut");
static_assert(kProfileRecordSize == kRecordBlue + kRampBytes, "record ends after the Blue ramp");
static_assert(RecordOffset(kProfileRecordCount) == kCtDatImageSize, "eight records fill the image");

bool WriteCtDatImage(const std::string& path) {
  if (!ReplaceFile(path, g_CtDatImage, kCtDatImageSize)) return Fail("cannot write CT.dat", path);
  return true;
}

bool ReadCtDatInput(const std::string& path) {
  if (ExceedsPathLimit(path)) return Fail("path too long", path);
  if (!PathExists(path)) return Fail("cannot find CT.dat file", path);
  if (!IsRegularFile(path)) return Fail("CT.dat input is not a regular file", path);
  // One byte more than an image, so that a longer file is told apart.
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, kCtDatImageSize + 1, &bytes))
    return Fail("cannot read CT.dat file", path);
  if (bytes.size() != kCtDatImageSize) {
    return Fail("CT.dat file is not " + std::to_string(kCtDatImageSize) + " bytes long", path);
  }
  std::memcpy(g_CtDatInput, bytes.data(), kCtDatImageSize);
  return true;
}

}  // namespace lutorix
