// Verification readings of a calibrated panel, simulated for the tests that
// run --verify: the model of the panel's measurements shows every patch of
// a verification through one profile's ramps, and a colorimeter reads it
// with its noise.
#pragma once

#include <string>

namespace lutorix_test {

// The readings of the panel measured in `measurements` through the profile
// `taken` of `calibration` (its CT.dat) at every verification patch, as a
// verification CSV naming the profile `named` (none when empty). "" with a
// test failure when they cannot be made.
std::string SimulatedReadings(const std::string& measurements, const std::string& calibration,
                              const std::string& taken, const std::string& named);

}  // namespace lutorix_test
