#include "colour/delivered_ramps.h"

#include <algorithm>

#include "calibration/calibration_file.h"
#include "colour/gamma_calculator.h"

namespace lutorix {

bool CheckDeliveredRamps(Failure& failure, const CCalibrationFile& calibration) {
  for (int type = 0; type < kCurveTypeCount; ++type) {
    const std::vector<int32_t>& values = calibration.rampValues[type];
    if (values.empty()) continue;
    const bool constant =
        std::all_of(values.begin(), values.end(), [&](int32_t v) { return v == values.front(); });
    if (constant) {
      return failure.Set("computation gave a constant ramp (" + std::to_string(values.front()) +
                             " at every input)",
                         RampName(type));
    }
  }
  return true;
}

}  // namespace lutorix
