#include "calibration/calibration_image.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace lutorix {

namespace {

// Text of a fixed-width character field, up to its first NUL.
std::string FieldText(const uint8_t* field, std::size_t width) {
  const auto* begin = reinterpret_cast<const char*>(field);
  return std::string(begin, std::find(begin, begin + width, '\0'));
}

}  // namespace

bool IsCtDatImage(const uint8_t* bytes, std::size_t size) {
  return size == kCtDatImageSize && std::find(bytes, bytes + size, uint8_t{0}) != bytes + size;
}

Ramp DecodeRamp(const uint8_t* record, int c) {
  Ramp ramp;
  for (std::size_t i = 0; i < kRampLength; ++i) ramp[i] = LoadLE16(record + RampOffset(c) + 2 * i);
  return ramp;
}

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
    profile.record = p;
    profile.type = LoadLEInt32(record + kRecordType);
    for (int c = 0; c < 3; ++c) profile.ramps[c] = DecodeRamp(record, c);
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

const CalibrationProfile* FindProfile(const Calibration& calibration, const std::string& name) {
  for (const CalibrationProfile& profile : calibration.profiles) {
    if (profile.name == name) return &profile;
  }
  return nullptr;
}

}  // namespace lutorix
