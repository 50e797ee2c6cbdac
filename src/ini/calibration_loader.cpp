#include "ini/calibration_loader.h"

#include <vector>

#include "ini/ini_file.h"
#include "ini/ini_to_image.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

bool LooksLikeCtDat(const std::string& path) {
  if (FileSizeOf(path) != static_cast<int64_t>(kCtDatImageSize)) return false;
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, kCtDatImageSize, &bytes)) return false;
  return IsCtDatImage(bytes.data(), bytes.size());
}

}  // namespace

bool LoadCalibration(Failure& failure, const std::string& path, Calibration* out) {
  const bool ini = !LooksLikeCtDat(path) && OpenProfileIni(path) != nullptr;
  if (!ini) {
    // A missing file is told by the CT.dat reader; an existing one of neither
    // kind gets its own message rather than a complaint about its size.
    if (PathExists(path) && IsRegularFile(path) && FileSizeOf(path) != int64_t{kCtDatImageSize}) {
      return failure.Set("neither a CT.dat file nor a calibration INI name", path);
    }
    const std::optional<CtDatImage> image = ReadCtDatInput(failure, path);
    if (!image) return false;
    *out = CalibrationFromImage(image->data());
    return true;
  }
  const std::optional<CtDatImage> image = ReadIniIntoCtImage(failure, path);
  if (!image) return false;
  *out = CalibrationFromImage(image->data());
  return true;
}

}  // namespace lutorix
