// --export-cal, --export-icc, --info.
#include "driver/modes_export.h"

#include <cstdio>

#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "export/cal_file.h"
#include "export/icc_profile.h"
#include "export/native_panel.h"
#include "info/file_info.h"
#include "ini/calibration_loader.h"
#include "model/measurement_file.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "sourcedata/registry_record.h"

namespace lutorix {

namespace {

int WrongWordCount(ProgramRun& run, const char* synopsis, const std::vector<std::string>& args) {
  return FailWith(run, kExitInput, std::string("usage: ") + synopsis,
                  std::to_string(args.size()) + " words given");
}

// Loads the calibration and picks the profile; 0, or the exit code.
int LoadProfile(ProgramRun& run, const std::string& path, const std::string& name, Calibration* calibration,
                const CalibrationProfile** profile) {
  if (!LoadCalibration(run.failure, path, calibration)) return ReportFailure(run, kExitInput);
  *profile = FindProfile(*calibration, name);
  if (*profile == nullptr) return FailWith(run, kExitInput, UnknownProfile(*calibration, path), name);
  return kExitSuccess;
}

}  // namespace

int RunExportCal(ProgramRun& run, const std::vector<std::string>& args) {
  if (args.size() != 3) return WrongWordCount(run, "--export-cal CALIBRATION PROFILE OUT.cal", args);
  const std::string& out = args[2];
  Calibration calibration;
  const std::string created = CgatsTimestamp();
  if (args[1] == "all") {
    if (!LoadCalibration(run.failure, args[0], &calibration)) return ReportFailure(run, kExitInput);
    if (calibration.profiles.empty())
      return FailWith(run, kExitInput, "no profiles in the calibration", args[0]);
    if (int code = RefuseOutputsOverInputs(run, {args[0]}, AllCalFilePaths(out, calibration))) {
      return code;
    }
    return WriteAllCalFiles(run.failure, out, calibration, created)
               ? kExitSuccess
               : ReportFailure(run, kExitOutput);
  }
  if (int code = RefuseOutputsOverInputs(run, {args[0]}, {out})) return code;
  if (int code = RequireEnding(run, out, {".cal"}, "CAL")) return code;
  const CalibrationProfile* profile = nullptr;
  if (int code = LoadProfile(run, args[0], args[1], &calibration, &profile)) return code;
  return WriteCalFile(run.failure, out, calibration, *profile, created)
             ? kExitSuccess
             : ReportFailure(run, kExitOutput);
}

int RunExportIcc(ProgramRun& run, const std::vector<std::string>& args) {
  if (args.size() != 3 && args.size() != 4) {
    return WrongWordCount(run, "--export-icc CALIBRATION PROFILE [MEASUREMENTS] OUT.icc", args);
  }
  const std::string& out = args.back();
  if (!IccExportAvailable())
    return FailWith(run, kExitInput, "ICC export is not available in this build", out);
  std::vector<std::string> read = {args[0]};
  if (args.size() == 4) {
    const std::vector<std::string> measurements = MeasurementFilesRead(args[2]);
    read.insert(read.end(), measurements.begin(), measurements.end());
  }
  if (int code = RefuseOutputsOverInputs(run, read, {out})) return code;
  if (int code = RequireEnding(run, out, {".icc", ".icm"}, "ICC profile")) return code;
  Calibration calibration;
  const CalibrationProfile* profile = nullptr;
  if (int code = LoadProfile(run, args[0], args[1], &calibration, &profile)) return code;
  NativePanel native;
  ProfileProvenance provenance;
  std::time_t written = 0;
  provenance.calibrationTimeKnown =
      FileModifiedTime(args[0], &written) && UtcTimeOf(written, &provenance.calibrationTime);
  const bool measured = args.size() == 4;
  if (measured) {
    const std::string& measurements = args[2];
    PrepareRun(run);  // the measurement readers hand the gamut to the calibration object
    PanelMeasurements panel;
    MeasurementFileFacts facts;
    const bool taken = ReadMeasurementFile(run, measurements, &panel, &facts);
    WriteSourceRecord(facts.record);
    if (!taken || !NativePanelFromMeasurements(run.failure, run.scale, run.measurements,
                                               measurements, &profile->ramps, &native, &panel)) {
      return ReportFailure(run, kExitInput);
    }
    provenance.instrument = facts.instrument;
    provenance.measurements = ComposeMeasurementTi3(PatchesOf(panel, run.scale.inputMax),
                                                    "Lutorix measurements of " + calibration.identifier,
                                                    facts.instrument, "");
  }
  std::vector<uint8_t> bytes;
  if (!BuildIccProfile(run.failure, calibration, *profile, measured ? &native : nullptr, provenance,
                       &bytes)) {
    return ReportFailure(run, kExitComputation);
  }
  if (const FileResult saved = ReplaceFile(out, bytes.data(), bytes.size()); !saved)
    return FailWith(run, kExitOutput, saved.With("cannot write ICC profile"), out);
  return kExitSuccess;
}

int RunInfo(ProgramRun& run, const std::vector<std::string>& args) {
  const bool text = args.size() == 2 && args[1] == "--text";
  if (args.size() != 1 && !text) return WrongWordCount(run, "--info FILE [--text]", args);
  std::string json;
  if (!(text ? InspectFileText(run.failure, args[0], &json)
             : InspectFile(run.failure, args[0], &json)))
    return ReportFailure(run, kExitInput);
  return PrintText(run, json);
}

}  // namespace lutorix
