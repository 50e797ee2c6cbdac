// The gamma ramps of the built-in reference panel "VAR508O" for the records
// 0..3 ("sRGB (Default)", "sRGB Cool", "sRGB Warm", "Rec.709"): 16-bit output
// values per input level 0..255, each ramp strictly increasing from 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lutorix {

constexpr std::size_t kTemplateRecordCount = 4;

// [record][channel 0 Red, 1 Green, 2 Blue][input level]
extern const uint16_t kTemplateRamps[kTemplateRecordCount][3][256];

}  // namespace lutorix
