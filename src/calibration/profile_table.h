// The calibration object's ramp lists and the gamma-ramp lines of gm_1.ini,
// over the profiles of core/profile_list.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/profile_list.h"

namespace lutorix {

// Ramp lists 21, 22, 23 of the calibration object hold the "Full" profile's
// identity ramp; 0..20 are the computed ramps, numbered by curve type.
constexpr unsigned kComputedRampCount = 21;
constexpr unsigned kRampListCount = 24;
constexpr unsigned kFullRampList = 21;

extern const char* const kChannelNames[3];  // "Red", "Green", "Blue"

// One gamma-ramp line of gm_1.ini, "Red[17]=4369\n": entry n of a channel,
// the text printf's "%s[%i]=%d\n" makes of the channel name, int(n) and value.
std::string FormatRampLine(int channel, std::size_t n, int32_t value);
// The same line appended to `text`.
void AppendRampLine(std::string& text, int channel, std::size_t n, int32_t value);

}  // namespace lutorix
