// Measurements from a CSV file, computed ramps out: -f, -x, -c, -a.
#include "calibration/calibration_file.h"
#include "colour/delivered_ramps.h"
#include "colour/gamma_calculator.h"
#include "driver/exit_codes.h"
#include "driver/globals.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "input/measurement_checks.h"
#include "input/measurement_csv.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

// Reads and judges the measurement file named on the command line (after the
// identifier `id`, "" when none); the exit code of a failure, or success.
int ReadMeasurements(const std::string& input, const std::string& id) {
  if (!g_Run.calibration->FileExists(input)) return MeasurementFileMissing(input, id);
  if (!ReadMeasurementCsv(g_Run, input) || !CheckMeasurements(g_Run, input, RowNames::kCsvRows)) {
    return ReportFailure(kExitInput);
  }
  return kExitSuccess;
}

// The basic computation when no level-correction table was loaded, the
// corrected one otherwise; or the corrected one whatever was loaded.
int Compute(bool alwaysCorrected) {
  CGammaCalculator calculator(g_Run);
  const bool ok = (alwaysCorrected || g_Run.correctionMode != 0) ? calculator.CalculateCorrectedRamps()
                                                             : calculator.CalculateBasicRamps();
  return ok && CheckDeliveredRamps(g_Run) ? kExitSuccess : ReportFailure(kExitComputation);
}

int WriteIniTo(std::string path) {
  return g_Run.calibration->WriteIni(path, false) ? kExitSuccess : ReportCalibrationFailure(kExitOutput);
}

int CsvToIni(const std::string& input, const std::string& out, bool alwaysCorrected) {
  PrepareRun();
  if (int code = RefuseOutputsOverInputs(CsvFilesRead(input), {IniTargetOf(out)})) return code;
  if (int code = ReadMeasurements(input, "")) return code;
  if (int code = Compute(alwaysCorrected)) return code;
  return WriteIniTo(out);
}

// -x, -c, -a: identifier, measurements, corrected ramps, CT.dat beside `out`,
// and with `withIni` gm_1.ini printed from the image beside it.
int CsvToCtDat(bool withIni) {
  PrepareRun();
  if (int code = TakePanelId(g_Arguments[2])) return code;
  const std::string& input = g_Arguments[3];
  const std::string& out = g_Arguments[4];
  if (int code = RefuseOutputsOverInputs(CsvFilesRead(input), CalibrationOutputs(out, withIni))) {
    return code;
  }
  if (int code = ReadMeasurements(input, g_Arguments[2])) return code;
  if (int code = Compute(true)) return code;
  const bool written = withIni ? WriteCtDatAndIniBeside(g_Run, out) : WriteCtDatBeside(g_Run, out);
  return written ? kExitSuccess : ReportFailure(kExitOutput);
}

}  // namespace

int RunCsvToIni() { return CsvToIni(g_Arguments[2], "", false); }

int RunCsvToIniAt() { return CsvToIni(g_Arguments[2], g_Arguments[3], true); }

int RunCsvToCtDat() { return CsvToCtDat(false); }

int RunCsvToBoth() { return CsvToCtDat(true); }

}  // namespace lutorix
