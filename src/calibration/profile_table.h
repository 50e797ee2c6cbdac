// The colour profiles of a calibration, in the order of the sections of
// gm_1.ini and of the records of CT.dat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lutorix {

// Ramp lists 21, 22, 23 of the calibration object hold the "Full" profile's
// identity ramp; 0..20 are the computed ramps, numbered by curve type.
constexpr unsigned kComputedRampCount = 21;
constexpr unsigned kRampListCount = 24;
constexpr unsigned kFullRampList = 21;

struct ProfileInfo {
  const char* name;
  int32_t type;          // the record's Type field
  unsigned rampList[3];  // ramp list of the Red, Green and Blue channel
};

constexpr std::size_t kBasicProfileCount = 5;  // CCalibrationFile
constexpr std::size_t kKavexProfileCount = 8;  // KavexCalibrationFile
constexpr std::size_t kFullProfile = 4;

extern const ProfileInfo kProfiles[kKavexProfileCount];
extern const char* const kChannelNames[3];  // "Red", "Green", "Blue"

// The profile and channel (0 Red, 1 Green, 2 Blue) a ramp list belongs to;
// false for a number that is no ramp list.
bool FindRampOwner(unsigned rampList, std::size_t* profile, int* channel);

// One gamma-ramp line of gm_1.ini, "Red[17]=4369\n": entry n of a channel,
// the text printf's "%s[%i]=%d\n" makes of the channel name, int(n) and value.
std::string FormatRampLine(int channel, std::size_t n, int32_t value);
// The same line appended to `text`.
void AppendRampLine(std::string& text, int channel, std::size_t n, int32_t value);

}  // namespace lutorix
