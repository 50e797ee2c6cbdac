// One panel's calibration as a value: the computation the options choose
// run on measurements already read and judged, and what it makes of them,
// the ramps, the CT.dat image and the gm_1.ini printed from it. The modes
// that calibrate a panel (-f, -x, -c, -a, the binary modes, --refine) and
// the lot all calibrate through it; each writes the value its own way.
#pragma once

#include <string>
#include <vector>

#include "calibration/calibration_image.h"
#include "calibration/ct_dat_image.h"
#include "core/run_state.h"
#include "model/panel_model.h"

namespace lutorix {

enum class RampComputation {
  // The corrected computation when a level-correction table was read
  // beside the measurements, the basic one otherwise.
  kByCorrections,
  kCorrected,  // the corrected computation whatever was read
  kRefined,    // ramps found by inverting the panel model (refine/refined_ramps.h)
};

struct CalibrationOptions {
  RampComputation computation = RampComputation::kCorrected;
  // The panel model of kRefined, fitted to the same measurements; not used
  // by the other computations.
  const PanelModel* model = nullptr;
  // With kRefined: the panel model corrected with verification readings
  // (model/verified_model.h) and the profiles whose readings corrected it,
  // which it computes; every other profile is computed from `model`. The
  // readings tell of the drives they were taken at, the verified profile's;
  // another profile's drives lie elsewhere, where a correction carried over
  // from them moves its ramps by as much as it may gain, on average nothing.
  const PanelModel* verifiedModel = nullptr;
  std::vector<std::string> verifiedProfiles;
  // Whether the value carries gm_1.ini as printed from the image (else its
  // text is left empty).
  bool withIni = false;
};

struct PanelCalibration {
  std::string identifier;  // the panel identifier the image holds
  Calibration ramps;       // the image decoded (CalibrationFromImage)
  CtDatImage image{};      // CT.dat, 18342 bytes
  std::string ini;         // gm_1.ini printed from the image, LF line ends
};

// Calibrates the panel whose measurements are in `run`: its level scale
// (8-bit, or 7-bit for -a), the tables and level corrections a reader put in
// run.measurements, the control curves the computations start from, and
// run.calibration, the calibration object holding what the measurement file
// says besides (native gamut, panel identifier, header comment), which takes
// the ramps in the order they were computed. False, with run.failure set, when the
// computation fails or a computed ramp is no calibration
// (colour/delivered_ramps.h); `out` is then left as it was.
[[nodiscard]] bool CalibratePanel(RunState& run, const CalibrationOptions& options,
                                  PanelCalibration* out);

}  // namespace lutorix
