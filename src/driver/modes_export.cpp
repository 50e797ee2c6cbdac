// --export-cal, --export-icc, --info.
#include "driver/modes_export.h"

#include <cstdio>

#include "driver/exit_codes.h"
#include "driver/globals.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "export/cal_file.h"
#include "export/calibration_source.h"
#include "export/icc_profile.h"
#include "export/native_panel.h"
#include "input/measurement_checks.h"
#include "input/measurement_csv.h"
#include "inspect/inspect.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

int WrongWordCount(const char* synopsis, const std::vector<std::string>& args) {
  return FailWith(kExitInput, std::string("usage: ") + synopsis,
                  std::to_string(args.size()) + " words given");
}

// Loads the calibration and picks the profile; 0, or the exit code.
int LoadProfile(const std::string& path, const std::string& name, Calibration* calibration,
                const CalibrationProfile** profile) {
  if (!LoadCalibration(g_Run, path, calibration)) return ReportFailure(kExitInput);
  *profile = FindProfile(*calibration, name);
  if (*profile == nullptr) return FailWith(kExitInput, UnknownProfile(*calibration, path), name);
  return kExitSuccess;
}

}  // namespace

int RunExportCal(const std::vector<std::string>& args) {
  if (args.size() != 3) return WrongWordCount("--export-cal CALIBRATION PROFILE OUT.cal", args);
  const std::string& out = args[2];
  Calibration calibration;
  const std::string created = CgatsTimestamp();
  if (args[1] == "all") {
    if (!LoadCalibration(g_Run, args[0], &calibration)) return ReportFailure(kExitInput);
    if (calibration.profiles.empty())
      return FailWith(kExitInput, "no profiles in the calibration", args[0]);
    if (int code = RefuseOutputsOverInputs({args[0]}, AllCalFilePaths(out, calibration))) {
      return code;
    }
    return WriteAllCalFiles(g_Run, out, calibration, created) ? kExitSuccess : ReportFailure(kExitOutput);
  }
  if (int code = RefuseOutputsOverInputs({args[0]}, {out})) return code;
  if (int code = RequireEnding(out, {".cal"}, "CAL")) return code;
  const CalibrationProfile* profile = nullptr;
  if (int code = LoadProfile(args[0], args[1], &calibration, &profile)) return code;
  return WriteCalFile(g_Run, out, calibration, *profile, created) ? kExitSuccess
                                                           : ReportFailure(kExitOutput);
}

int RunExportIcc(const std::vector<std::string>& args) {
  if (args.size() != 3 && args.size() != 4) {
    return WrongWordCount("--export-icc CALIBRATION PROFILE [MEASUREMENTS] OUT.icc", args);
  }
  const std::string& out = args.back();
  if (!IccExportAvailable())
    return FailWith(kExitInput, "ICC export is not available in this build", out);
  std::vector<std::string> read = {args[0]};
  if (args.size() == 4) {
    const std::vector<std::string> measurements = CsvFilesRead(args[2]);
    read.insert(read.end(), measurements.begin(), measurements.end());
  }
  if (int code = RefuseOutputsOverInputs(read, {out})) return code;
  if (int code = RequireEnding(out, {".icc", ".icm"}, "ICC profile")) return code;
  Calibration calibration;
  const CalibrationProfile* profile = nullptr;
  if (int code = LoadProfile(args[0], args[1], &calibration, &profile)) return code;
  NativePanel native;
  const bool measured = args.size() == 4;
  if (measured) {
    const std::string& measurements = args[2];
    PrepareRun();  // the measurement reader hands the gamut to the calibration object
    if (!PathExists(measurements))
      return FailWith(kExitInput, "measurement file not found", measurements);
    if (!ReadMeasurementCsv(g_Run, measurements) || !CheckMeasurements(g_Run, measurements, RowNames::kCsvRows) ||
        !NativePanelFromMeasurements(g_Run, measurements, &profile->ramps, &native)) {
      return ReportFailure(kExitInput);
    }
  }
  std::vector<uint8_t> bytes;
  if (!BuildIccProfile(g_Run, calibration, *profile, measured ? &native : nullptr, &bytes)) {
    return ReportFailure(kExitComputation);
  }
  if (!ReplaceFile(out, bytes.data(), bytes.size()))
    return FailWith(kExitOutput, WithFileError("cannot write ICC profile"), out);
  return kExitSuccess;
}

int RunInfo(const std::vector<std::string>& args) {
  const bool text = args.size() == 2 && args[1] == "--text";
  if (args.size() != 1 && !text) return WrongWordCount("--info FILE [--text]", args);
  std::string json;
  if (!(text ? InspectFileText(g_Run, args[0], &json) : InspectFile(g_Run, args[0], &json)))
    return ReportFailure(kExitInput);
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fflush(stdout);
  return kExitSuccess;
}

}  // namespace lutorix
