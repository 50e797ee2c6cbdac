// A calibration as values: the panel identifier, the native gamut and the
// profiles with their three 256-entry ramps, decoded from a CT.dat image
// (gm_1.ini is read into one first). The report, the export and --info all
// take a calibration's ramps from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/ct_dat_image.h"
#include "calibration/ramp_levels.h"
#include "core/run_state.h"

namespace lutorix {

// One ramp: the 16-bit output value for each input level 0..255.
using Ramp = std::array<uint16_t, kRampLength>;

struct CalibrationProfile {
  std::string name;
  std::size_t record = 0;       // its record in the CT.dat image
  int32_t type = 0;             // the record's Type field
  std::array<Ramp, 3> ramps{};  // Red, Green, Blue
};

struct Calibration {
  std::string identifier;                     // the panel's PnP identifier
  Chromaticities nativeGamut{};               // xy of the native primaries and white
  std::vector<CalibrationProfile> profiles;   // in record order, named records only
  RampLevels levels = RampLevels::kEightBit;  // the kind the file held
};

// Whether `size` bytes at `bytes` are a CT.dat image rather than text: an
// image of kCtDatImageSize bytes always holds NUL bytes (the padding of its
// name fields, its zero-filled unused parts), which no INI text has.
bool IsCtDatImage(const uint8_t* bytes, std::size_t size);

// The ramp of channel `c` (0 Red, 1 Green, 2 Blue) of the profile record at
// `record`, as stored.
Ramp DecodeRamp(const uint8_t* record, int c);

// The calibration held in a CtDatImage of kCtDatImageSize bytes. The ramps of
// a 7-bit calibration come out as full-scale 8-bit ones (FullScaleFromSevenBit),
// so that every ramp here maps 0..255 to 0..65535.
Calibration CalibrationFromImage(const uint8_t* image);

// The profile called `name` (exactly), or null.
const CalibrationProfile* FindProfile(const Calibration& calibration, const std::string& name);

}  // namespace lutorix
