// Verification readings simulated for the command-line tests.
#pragma once

#include <string>

namespace lutorix_test {

// Verification readings of the panel model fitted to `measurements`, shown
// through profile `taken` of the calibration `ctDat` at every verification
// patch and read with a colorimeter's noise, as a CSV naming the profile
// `named` (none when empty). "" (and a test failure) when the calibration
// holds no profile `taken`.
std::string SimulatedVerificationCsv(const std::string& measurements, const std::string& ctDat,
                                     const std::string& taken, const std::string& named);

}  // namespace lutorix_test
