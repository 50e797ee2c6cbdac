// What a gamma computation takes, for its tests: a level scale, a panel's
// measurements (none, or a made-up panel's) and the control curves it
// starts from, fresh for the 8-bit or the 7-bit scale; and a look-up of a
// computed ramp by curve type.
#pragma once

#include <vector>

#include "colour/gamma_calculator.h"
#include "core/level_scale.h"
#include "core/measurements.h"
#include "core/reference.h"
#include "support/synthetic_panel.h"

namespace lutorix_test {

struct CalculatorInputs {
  explicit CalculatorInputs(bool sevenBit = false)
      : scale(lutorix::LevelScale::For(sevenBit)),
        controlCurves(lutorix::InitialControlCurves(scale)) {}
  // With the measurement tables of `panel`.
  explicit CalculatorInputs(const SyntheticPanel& panel, bool sevenBit = false)
      : CalculatorInputs(sevenBit) {
    FillMeasurementTables(scale, measurements, panel);
  }

  lutorix::LevelScale scale;
  std::vector<lutorix::Curve> controlCurves;
  lutorix::Measurements measurements;

  lutorix::CGammaCalculator Calculator() const { return {scale, measurements, controlCurves}; }
};

// The ramp computed last for `type`, or null.
inline const lutorix::Curve* FindRamp(const lutorix::ComputedRamps& ramps, int type) {
  for (auto it = ramps.rbegin(); it != ramps.rend(); ++it) {
    if (it->type == type) return &it->points;
  }
  return nullptr;
}

}  // namespace lutorix_test
