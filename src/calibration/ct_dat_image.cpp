#include "calibration/ct_dat_image.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "calibration/text_format.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

static_assert(kHeaderSize == kHeaderNativeGamut + 8 * 4, "header ends after the native gamut");
static_assert(kProfileRecordSize == kRecordBlue + kRampBytes, "record ends after the Blue ramp");
static_assert(RecordOffset(kProfileRecordCount) == kCtDatImageSize, "eight records fill the image");

bool WriteCtDatImage(Failure& failure, const CtDatImage& image, const std::string& path) {
  if (const FileResult written = ReplaceFile(path, image.data(), kCtDatImageSize); !written)
    return failure.Set(written.With("cannot write CT.dat"), path);
  return true;
}

std::optional<CtDatImage> ReadCtDatInput(Failure& failure, const std::string& path) {
  const auto fail = [&failure, &path](const std::string& what) {
    failure.Set(what, path);
    return std::nullopt;
  };
  if (ExceedsPathLimit(path)) return fail("path too long");
  if (!PathExists(path)) return fail("cannot find CT.dat file");
  if (!IsRegularFile(path)) return fail("CT.dat input is not a regular file");
  // One byte more than an image, so that a longer file is told apart.
  std::vector<uint8_t> bytes;
  if (const FileResult read = ReadFilePrefix(path, kCtDatImageSize + 1, &bytes); !read) {
    return fail(read.With("cannot read CT.dat file"));
  }
  if (bytes.size() != kCtDatImageSize) {
    return fail("CT.dat file is not " + std::to_string(kCtDatImageSize) + " bytes long");
  }
  CtDatImage image;
  std::memcpy(image.data(), bytes.data(), kCtDatImageSize);
  return image;
}

bool CheckImageForIni(Failure& failure, const uint8_t* image, const std::string& path) {
  const char* id = reinterpret_cast<const char*>(image + kHeaderPnpId);
  const void* end = std::memchr(id, 0, kPnpIdSize);
  const std::size_t length =
      end ? static_cast<std::size_t>(static_cast<const char*>(end) - id) : kPnpIdSize;
  if (HoldsControlCharacter(std::string(id, length))) {
    return failure.Set("malformed CT.dat: the panel identifier holds a control character", path);
  }
  for (std::size_t k = 0; k < 8; ++k) {
    if (!std::isfinite(LoadLEFloat32(image + kHeaderNativeGamut + 4 * k))) {
      return failure.Set("malformed CT.dat: a native gamut value is not a finite number", path);
    }
  }
  for (std::size_t p = 0; p < kProfileRecordCount; ++p) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        if (!std::isfinite(LoadLEFloat64(image + RecordOffset(p) + MatrixOffset(row, column)))) {
          return failure.Set("malformed CT.dat: a matrix value of profile " +
                                 std::to_string(p + 1) + " is not a finite number",
                             path);
        }
      }
    }
  }
  return true;
}

}  // namespace lutorix
