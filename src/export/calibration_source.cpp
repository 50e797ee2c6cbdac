#include "export/calibration_source.h"

#include <algorithm>
#include <cstring>

#include "calibration/ct_dat_image.h"
#include "ini/ini_file.h"
#include "ini/ini_to_image.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

// Text of a fixed-width character field, up to its first NUL.
std::string FieldText(const uint8_t* field, std::size_t width) {
  const auto* begin = reinterpret_cast<const char*>(field);
  return std::string(begin, std::find(begin, begin + width, '\0'));
}

// A CT.dat image is binary: its name fields always hold NUL padding, which
// no INI text has.
bool LooksLikeCtDat(const std::string& path) {
  if (FileSizeOf(path) != static_cast<int64_t>(kCtDatImageSize)) return false;
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, kCtDatImageSize, &bytes)) return false;
  return std::find(bytes.begin(), bytes.end(), uint8_t{0}) != bytes.end();
}

}  // namespace

Calibration CalibrationFromImage(const uint8_t* image) {
  Calibration calibration;
  calibration.identifier = FieldText(image + kHeaderPnpId, kPnpIdSize);
  float gamut[8];
  for (std::size_t i = 0; i < 8; ++i) gamut[i] = LoadLEFloat32(image + kHeaderNativeGamut + 4 * i);
  calibration.nativeGamut = {gamut[0], gamut[1], gamut[2], gamut[3],
                             gamut[4], gamut[5], gamut[6], gamut[7]};
  for (std::size_t p = 0; p < kProfileRecordCount; ++p) {
    const uint8_t* record = image + RecordOffset(p);
    CalibrationProfile profile;
    profile.name = FieldText(record + kRecordName, kNameSize);
    if (profile.name.empty()) continue;  // an unused record
    profile.type = LoadLEInt32(record + kRecordType);
    for (int c = 0; c < 3; ++c) {
      for (std::size_t i = 0; i < kRampLength; ++i) {
        profile.ramps[c][i] = LoadLE16(record + RampOffset(c) + 2 * i);
      }
    }
    calibration.profiles.push_back(profile);
  }
  uint16_t largest = 0;
  for (const CalibrationProfile& profile : calibration.profiles) {
    for (const Ramp& ramp : profile.ramps)
      largest = std::max(largest, *std::max_element(ramp.begin(), ramp.end()));
  }
  calibration.levels = LevelsOfLargestEntry(largest);
  if (calibration.levels == RampLevels::kSevenBit) {
    for (CalibrationProfile& profile : calibration.profiles) {
      for (Ramp& ramp : profile.ramps) ramp = FullScaleFromSevenBit(ramp);
    }
  }
  return calibration;
}

bool LoadCalibration(RunState& run, const std::string& path, Calibration* out) {
  const bool ini = !LooksLikeCtDat(path) && OpenProfileIni(path) != nullptr;
  if (!ini) {
    // A missing file is told by the CT.dat reader; an existing one of neither
    // kind gets its own message rather than a complaint about its size.
    if (PathExists(path) && IsRegularFile(path) && FileSizeOf(path) != int64_t{kCtDatImageSize}) {
      return run.Fail("neither a CT.dat file nor a calibration INI name", path);
    }
    if (!ReadCtDatInput(run, path)) return false;
    *out = CalibrationFromImage(run.ctDatInput);
    return true;
  }
  // The INI reader fills only what the file names; start from a clean image.
  std::memset(run.ctDatImage, 0, kCtDatImageSize);
  if (!ReadIniIntoCtImage(run, path)) return false;
  *out = CalibrationFromImage(run.ctDatImage);
  return true;
}

const CalibrationProfile* FindProfile(const Calibration& calibration, const std::string& name) {
  for (const CalibrationProfile& profile : calibration.profiles) {
    if (profile.name == name) return &profile;
  }
  return nullptr;
}

}  // namespace lutorix
