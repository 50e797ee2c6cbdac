// The measurements of a refined calibration, read through the program's
// readers into a run's tables and turned into the panel model.
#pragma once

#include <string>

#include "core/run_state.h"
#include "model/measurement_file.h"
#include "model/panel_model.h"

namespace lutorix {

// Reads the measurement file `path` (a path containing ".bin" as a BIN
// source, one containing ".dat" as a DAT source, anything else as a
// measurement CSV, each with its correction file beside it) and builds the
// panel model fitted to them (model/measurement_smoothing.h). The calibration
// object (run.calibration, which must exist) takes the native gamut and the
// panel identifier run.measurements.panelId, which wins over the one a binary
// file names. False, with the failure recorded, when the file is missing,
// unreadable, incomplete, a CT.dat calibration, or holds values the model
// cannot use. `facts`, when given, receives what the read tells besides the
// readings (model/measurement_file.h).
[[nodiscard]] bool ReadRefineMeasurements(RunState& run, const std::string& path, PanelModel* model,
                                          MeasurementFileFacts* facts = nullptr);

}  // namespace lutorix
