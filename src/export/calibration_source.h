// A calibration to take elsewhere: the panel identifier, the native gamut and
// the profiles with their three 256-entry ramps, read from a CT.dat file or
// from a calibration INI (gm_1.ini and its relatives).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/ramp_levels.h"
#include "core/run_state.h"

namespace lutorix {

// One ramp: the 16-bit output value for each input level 0..255.
using Ramp = std::array<uint16_t, 256>;

struct CalibrationProfile {
  std::string name;
  int32_t type = 0;             // the record's Type field
  std::array<Ramp, 3> ramps{};  // Red, Green, Blue
};

struct Calibration {
  std::string identifier;                     // the panel's PnP identifier
  Chromaticities nativeGamut{};               // xy of the native primaries and white
  std::vector<CalibrationProfile> profiles;   // in record order, named records only
  RampLevels levels = RampLevels::kEightBit;  // the kind the file held
};

// Reads `path`: an 18342-byte file holding NUL bytes is a CT.dat image; any
// other file is read as a calibration INI, which must carry one of the
// calibration INI names (gm_1.ini ..); a file that is neither fails as a
// CT.dat. False, with the failure recorded, when it cannot be read.
// Uses run.ctDatInput or run.ctDatImage as working space.
bool LoadCalibration(RunState& run, const std::string& path, Calibration* out);

// The calibration held in a CtDatImage of kCtDatImageSize bytes. The ramps of
// a 7-bit calibration come out as full-scale 8-bit ones (FullScaleFromSevenBit),
// so that every ramp here maps 0..255 to 0..65535.
Calibration CalibrationFromImage(const uint8_t* image);

// The profile called `name` (exactly), or null.
const CalibrationProfile* FindProfile(const Calibration& calibration, const std::string& name);

}  // namespace lutorix
