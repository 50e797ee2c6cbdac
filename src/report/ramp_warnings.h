// What may be wrong with a profile's ramps, as short sentences for the
// report: a ramp that is all zero, that falls somewhere, that is clipped at
// either end, or that ends far below full scale.
#pragma once

#include <string>
#include <vector>

#include "report/calibration_profiles.h"

namespace lutorix {

// A clipped end: the ramp holds full scale over at least this many top
// inputs, or 0 over at least this many inputs from input 0 on (so at least
// two input steps give the same output).
constexpr int kClippedRun = 3;

// Far below full scale: the last entry under this share of full scale.
constexpr double kLowEndShare = 0.5;

// The warnings, channel by channel (Red, Green, Blue); none for sound ramps.
std::vector<std::string> RampWarnings(const CalibratedProfile& profile);

}  // namespace lutorix
