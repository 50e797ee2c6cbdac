#include "calibrate/panel_calibration.h"

#include <algorithm>

#include "calibration/calibration_file.h"
#include "colour/delivered_ramps.h"
#include "colour/gamma_calculator.h"
#include "core/profile_list.h"
#include "refine/refined_ramps.h"

namespace lutorix {

namespace {

bool ComputeRamps(RunState& run, const CalibrationOptions& options, ComputedRamps* ramps) {
  if (options.computation == RampComputation::kRefined) {
    if (!options.model) return run.Fail("no panel model for the refined computation", "--refine");
    if (!CalculateRefinedRamps(run.failure, run.scale, run.measurements.corrections, *options.model,
                               ramps)) {
      return false;
    }
    if (!options.verifiedModel) return true;
    ComputedRamps verified;
    if (!CalculateRefinedRamps(run.failure, run.scale, run.measurements.corrections,
                               *options.verifiedModel, &verified)) {
      return false;
    }
    // Both lists hold the ramps in the same order, by curve type.
    const auto& names = options.verifiedProfiles;
    for (std::size_t i = 0; i < ramps->size() && i < verified.size(); ++i) {
      std::size_t profile = 0;
      int channel = 0;
      if (FindRampOwner(static_cast<unsigned>((*ramps)[i].type), &profile, &channel) &&
          std::find(names.begin(), names.end(), kProfiles[profile].name) != names.end()) {
        (*ramps)[i] = std::move(verified[i]);
      }
    }
    return true;
  }
  CGammaCalculator calculator(run.scale, run.measurements, run.controlCurves);
  const bool corrected = options.computation == RampComputation::kCorrected ||
                         run.measurements.corrections.CorrectedByMode();
  return corrected ? calculator.CalculateCorrectedRamps(run.failure, ramps)
                   : calculator.CalculateBasicRamps(run.failure, ramps);
}

}  // namespace

bool CalibratePanel(RunState& run, const CalibrationOptions& options, PanelCalibration* out) {
  if (!run.calibration) return run.Fail("no calibration object to fill", "the panel's calibration");
  ComputedRamps ramps;
  if (!ComputeRamps(run, options, &ramps)) return false;
  // A panel calibrated again on its run (a lot's second pass) would have its
  // new ramps appended to the ones before; the object holds, and the check
  // judges, this calibration's ramps alone.
  run.calibration->ClearComputedRamps();
  DeliverRamps(ramps, *run.calibration);
  if (!CheckDeliveredRamps(run.failure, *run.calibration)) return false;
  PanelCalibration made;
  run.calibration->CopyImage(made.image.data());
  made.ramps = CalibrationFromImage(made.image.data());
  made.identifier = made.ramps.identifier;
  // The program's calibration object prints its eight profiles.
  if (options.withIni) made.ini = IniTextFromImage(made.image.data(), kKavexProfileCount);
  *out = std::move(made);
  return true;
}

}  // namespace lutorix
