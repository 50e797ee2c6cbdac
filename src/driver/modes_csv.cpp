// Measurements from a CSV file (or CGATS measurements, .ti3), computed ramps
// out: -f, -x, -c, -a.
#include "calibrate/panel_calibration.h"
#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "cgats/cgats_measurements.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "input/measurement_checks.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

// Reads and judges the measurement file named on the command line (after the
// identifier `id`, "" when none); the exit code of a failure, or success.
int ReadMeasurements(ProgramRun& run, const std::string& input, const std::string& id) {
  if (!run.calibration->FileExists(input)) return MeasurementFileMissing(run, input, id);
  // A CGATS file (.ti3) in place of the CSV: the same 61 readings.
  RowNames names = RowNames::kCsvRows;
  if (!TakeMeasurementSource(
          run, ReadMeasurementText(run.scale, input, run.measurements.panelId, &names)) ||
      !CheckMeasurements(run.failure, run.measurements, input, names)) {
    return ReportFailure(run, kExitInput);
  }
  return kExitSuccess;
}

// The basic computation when no level-correction table was loaded, the
// corrected one otherwise; or the corrected one whatever was loaded.
int Compute(ProgramRun& run, bool alwaysCorrected, bool withIni, PanelCalibration* calibration) {
  CalibrationOptions options;
  options.computation =
      alwaysCorrected ? RampComputation::kCorrected : RampComputation::kByCorrections;
  options.withIni = withIni;
  return CalibratePanel(run, options, calibration) ? kExitSuccess
                                                   : ReportFailure(run, kExitComputation);
}

int WriteIniTo(ProgramRun& run, std::string path) {
  return run.calibration->WriteIni(path, false) ? kExitSuccess : ReportCalibrationFailure(run, kExitOutput);
}

int CsvToIni(ProgramRun& run, const std::string& input, const std::string& out, bool alwaysCorrected) {
  PrepareRun(run);
  if (int code = RefuseOutputsOverInputs(run, CsvFilesRead(input), {IniTargetOf(out)})) return code;
  if (int code = ReadMeasurements(run, input, "")) return code;
  PanelCalibration calibration;
  if (int code = Compute(run, alwaysCorrected, false, &calibration)) return code;
  return WriteIniTo(run, out);
}

// -x, -c, -a: identifier, measurements, corrected ramps, CT.dat beside `out`,
// and with `withIni` gm_1.ini printed from the image beside it.
int CsvToCtDat(ProgramRun& run, bool withIni) {
  PrepareRun(run);
  if (int code = TakePanelId(run, run.arguments[2])) return code;
  const std::string& input = run.arguments[3];
  const std::string& out = run.arguments[4];
  if (int code = RefuseOutputsOverInputs(run, CsvFilesRead(input), CalibrationOutputs(out, withIni))) {
    return code;
  }
  if (int code = ReadMeasurements(run, input, run.arguments[2])) return code;
  PanelCalibration calibration;
  if (int code = Compute(run, true, withIni, &calibration)) return code;
  const bool written =
      withIni ? WriteCtDatAndIniBeside(run.failure, calibration.image, calibration.ini, out)
              : WriteCtDatImage(run.failure, calibration.image, CompanionPath(out, "CT.dat"));
  return written ? kExitSuccess : ReportFailure(run, kExitOutput);
}

}  // namespace

int RunCsvToIni(ProgramRun& run) { return CsvToIni(run, run.arguments[2], "", false); }

int RunCsvToIniAt(ProgramRun& run) { return CsvToIni(run, run.arguments[2], run.arguments[3], true); }

int RunCsvToCtDat(ProgramRun& run) { return CsvToCtDat(run, false); }

int RunCsvToBoth(ProgramRun& run) { return CsvToCtDat(run, true); }

}  // namespace lutorix
