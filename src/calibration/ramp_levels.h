// The two kinds of calibration by the levels of their ramps. An 8-bit
// calibration (every mode but -a) gives each of the 256 input levels a
// 16-bit output, 0..65535. A 7-bit calibration (-a) gives the 128 input
// levels 0..127 an 8-bit output, 0..255, in entries 0..127 of each ramp;
// entries 128..255 are zero, but for the "Full" ramp, which steps by 2 up to
// 510. Both are 256-entry ramps in the same CT.dat and gm_1.ini layouts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "calibration/ct_dat_image.h"

namespace lutorix {

enum class RampLevels { kEightBit, kSevenBit };

// The input levels a 7-bit ramp uses: entries 0..127.
constexpr std::size_t kSevenBitInputs = 128;

// The kind of a calibration from the largest entry of all its ramps: 7-bit
// when none is above 1023 and one is above 0. (An 8-bit calibration's
// "Full" ramp alone reaches 65535; any of its profiles reaches thousands.)
RampLevels LevelsOfLargestEntry(uint32_t largest);

// "8-bit" or "7-bit".
const char* LevelsName(RampLevels levels);

// A 7-bit ramp as a full-scale 8-bit one: the 128 inputs spread evenly over
// 0..255 (entry j lies at input j * 127 / 255, taken linearly between the
// two inputs around it) and the outputs 0..255 scaled to 0..65535, rounded
// to the nearest. Entry 0 stays input 0's output; entry 255 is input 127's.
std::array<uint16_t, kRampLength> FullScaleFromSevenBit(
    const std::array<uint16_t, kRampLength>& ramp);

}  // namespace lutorix
