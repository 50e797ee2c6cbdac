#include "calibration/ramp_levels.h"

#include <algorithm>
#include <cmath>

namespace lutorix {

namespace {

constexpr uint32_t kLargestSevenBitEntry = 1023;
constexpr double kSevenBitOutputMax = 255.0;
constexpr double kFullScale = 65535.0;

}  // namespace

RampLevels LevelsOfLargestEntry(uint32_t largest) {
  return largest > 0 && largest <= kLargestSevenBitEntry ? RampLevels::kSevenBit
                                                         : RampLevels::kEightBit;
}

const char* LevelsName(RampLevels levels) {
  return levels == RampLevels::kSevenBit ? "7-bit" : "8-bit";
}

std::array<uint16_t, kRampLength> FullScaleFromSevenBit(
    const std::array<uint16_t, kRampLength>& ramp) {
  constexpr double kLastInput = static_cast<double>(kSevenBitInputs - 1);
  constexpr double kLastEntry = static_cast<double>(kRampLength - 1);
  std::array<uint16_t, kRampLength> full{};
  for (std::size_t j = 0; j < kRampLength; ++j) {
    const double at = static_cast<double>(j) * kLastInput / kLastEntry;
    const std::size_t i = std::min(static_cast<std::size_t>(at), kSevenBitInputs - 1);
    const std::size_t next = std::min(i + 1, kSevenBitInputs - 1);
    const double t = at - static_cast<double>(i);
    const double output = ramp[i] + t * (static_cast<double>(ramp[next]) - ramp[i]);
    const double scaled = std::clamp(output / kSevenBitOutputMax, 0.0, 1.0) * kFullScale;
    full[j] = static_cast<uint16_t>(std::lround(scaled));
  }
  return full;
}

}  // namespace lutorix
