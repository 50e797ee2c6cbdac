// The inputs of a report: the panel's measurements, turned into the panel
// model, a calibration's profiles, and optionally a second calibration's
// profiles to show beside them.
#pragma once

#include <string>
#include <vector>

#include "calibration/calibration_image.h"
#include "core/run_state.h"
#include "model/level_corrections.h"
#include "model/measurement_file.h"
#include "model/panel_model.h"
#include "report/calibration_profiles.h"

namespace lutorix {

struct ReportInputs {
  std::string measurementPath;
  std::string calibrationPath;
  PanelModel panel;
  // The identifier a binary measurement file names (empty for CSV, which
  // names none) and the one the calibration is for.
  std::string measuredPanelId;
  std::string calibrationPanelId;
  // Readings the checks accepted with a note (beyond the chromaticity
  // diagram's edge by an instrument's inaccuracy), one line each.
  std::vector<std::string> readingNotes;
  std::vector<CalibratedProfile> profiles;
  // The level corrections read beside the measurements (lxCorrections.csv,
  // or a binary source's correction file); `loaded` tells whether any were.
  LevelCorrections corrections;
  // The calibration compared with the first (path empty: none).
  std::string comparedPath;
  std::string comparedPanelId;
  std::vector<CalibratedProfile> comparedProfiles;
};

// Reads the measurements (a measurement CSV, or a DAT or BIN source file:
// a path containing ".bin" is read as BIN, one containing ".dat" as DAT,
// anything else as CSV) through the program's readers, which fill the
// run's tables and hand their findings to run.calibration; then the
// calibration, a CT.dat or gm_1.ini told by content (LoadCalibration).
// False, with the failure recorded, when either file is missing,
// unreadable, incomplete or not of its kind (a CT.dat given as
// measurements, a 7-bit calibration, unknown profiles). `record`, when
// given, receives the registry record of a binary source read (also when the
// read then failed), for the mode to write.
[[nodiscard]] bool ReadReportInputs(RunState& run, const std::string& measurements,
                                    const std::string& calibration, ReportInputs* inputs,
                                    SourceRecord* record = nullptr);

// ReadReportInputs from what a caller already holds: the measurements read
// from `measurementPath` (the tables a reader filled, for their level
// corrections; the facts of the read; the panel model fitted to them) and
// the calibration held in `calibrationPath`. False, with the failure
// recorded, as there.
[[nodiscard]] bool ReportInputsOf(Failure& failure, const std::string& measurementPath,
                                  const Measurements& tables, MeasurementFileFacts facts,
                                  PanelModel model, const std::string& calibrationPath,
                                  const Calibration& calibration, ReportInputs* inputs);

// Reads a second calibration, to be shown beside the first, into the
// compared fields of `inputs`, as ReadReportInputs reads the first. False,
// with the failure recorded and `inputs` unchanged, as there.
[[nodiscard]] bool ReadComparedCalibration(Failure& failure, const std::string& calibration,
                                           ReportInputs* inputs);

}  // namespace lutorix
