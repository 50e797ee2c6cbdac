// The colour profiles of a calibration as the report sees them: each one's
// three ramps and what its grey should look like (a target white and a tone
// curve exponent).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/calibration_image.h"
#include "calibration/ct_dat_image.h"
#include "core/failure.h"

namespace lutorix {

// A ramp entry's full scale: entry / kRampFullScale is the share of the
// panel's full drive level.
constexpr double kRampFullScale = 65535.0;

struct CalibratedProfile {
  std::string name;
  std::size_t record = 0;       // its record in the CT.dat image
  std::array<Ramp, 3> ramps{};  // Red, Green, Blue: output for input 0..255
  // "Full" aims at the panel's own white; the others at targetWhite.
  bool nativeWhite = false;
  ColorTriple targetWhite{};  // XYZ with Y = 1
  double toneExponent = 2.2;  // the target tone curve: input share ^ exponent
};

// The profiles of a calibration, in record order, each with its target.
// False, with the failure recorded against `source`, when the calibration
// holds a profile this program does not make, or none at all.
[[nodiscard]] bool ProfilesOf(Failure& failure, const Calibration& calibration,
                              const std::string& source, std::vector<CalibratedProfile>* profiles);
// The same for the calibration in a CT.dat image (CalibrationFromImage): the
// ramps of a 7-bit calibration come out as full-scale 8-bit ones.
[[nodiscard]] bool ProfilesFromImage(Failure& failure, const CtDatImage& image,
                                     const std::string& source,
                                     std::vector<CalibratedProfile>* profiles);

// The drive value of `channel` at `input` (0..255, fractional inputs taken
// linearly between entries), on the scale 0..fullLevel of the panel's
// drive levels.
double DriveAt(const CalibratedProfile& profile, int channel, double input, double fullLevel);

// Drive values of all three channels at `input`.
ColorTriple DrivesAt(const CalibratedProfile& profile, double input, double fullLevel);

}  // namespace lutorix
