// Measurements from binary source files, computed ramps out: -b, -d, -z, -v.
// When no measurement file opens, the built-in reference calibration is
// delivered instead and the run ends with exit code 2.
#include "calibrate/panel_calibration.h"
#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "input/measurement_checks.h"
#include "platform/paths.h"
#include "sourcedata/registry_record.h"
#include "sourcedata/source_files.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

namespace {

enum class Computation { kByMode, kCorrected };

// Reads the measurements and judges them (unless none opened: the template
// then stands in for them, and `useTemplate` tells so).
int ReadSource(ProgramRun& run, SourceKind kind, const std::string& source, bool* useTemplate) {
  const MeasurementSource read = kind == SourceKind::kDat ? ReadDatSource(run.scale, source)
                                                          : ReadBinSource(run.scale, source);
  WriteSourceRecord(read.record);
  *useTemplate = read.useTemplate;
  if (!TakeMeasurementSource(run, read) ||
      (!read.useTemplate &&
       !CheckMeasurements(run.failure, run.measurements, read.opened, RowNames::kLevels))) {
    return ReportFailure(run, kExitInput);
  }
  return kExitSuccess;
}

int Compute(ProgramRun& run, Computation computation, PanelCalibration* calibration) {
  CalibrationOptions options;
  options.computation = computation == Computation::kCorrected ? RampComputation::kCorrected
                                                               : RampComputation::kByCorrections;
  return CalibratePanel(run, options, calibration) ? kExitSuccess
                                                   : ReportFailure(run, kExitComputation);
}

// The template was delivered: still a failure to compute, told as such.
int TemplateDelivered(ProgramRun& run, SourceKind kind, const std::string& source,
                      const std::string& written) {
  const std::string wrongKind = WrongSourceKind(run, kind, source);
  const std::string cause =
      wrongKind.empty() ? "no measurement file found in " + source : wrongKind;
  return FailWith(run, kExitInput, cause + "; wrote the built-in reference calibration", written);
}

int DatToIni(ProgramRun& run, const std::string& source, const std::string& out) {
  PrepareRun(run);
  if (int code = RefuseOutputsOverInputs(run, SourceFilesRead(kDatLayout, source), {IniTargetOf(out)})) {
    return code;
  }
  bool useTemplate = false;
  if (int code = ReadSource(run, SourceKind::kDat, source, &useTemplate)) return code;
  if (useTemplate) {
    const std::string target = IniTargetOf(out);
    if (!run.calibration->WriteTemplateIni(target)) return ReportCalibrationFailure(run, kExitOutput);
    return TemplateDelivered(run, SourceKind::kDat, source, target);
  }
  PanelCalibration calibration;
  if (int code = Compute(run, Computation::kByMode, &calibration)) return code;
  std::string path = out;
  return run.calibration->WriteIni(path, false) ? kExitSuccess : ReportCalibrationFailure(run, kExitOutput);
}

int SourceToCtDat(ProgramRun& run, SourceKind kind, Computation computation) {
  PrepareRun(run);
  const std::string& source = run.arguments[2];
  const std::string& out = run.arguments[3];
  if (int code = RefuseOutputsOverInputs(run, SourceFilesRead(LayoutOf(kind), source),
                                         CalibrationOutputs(out, false))) {
    return code;
  }
  bool useTemplate = false;
  if (int code = ReadSource(run, kind, source, &useTemplate)) return code;
  if (useTemplate) return DeliverTemplateCtDat(run, kind, source, out);
  PanelCalibration calibration;
  if (int code = Compute(run, computation, &calibration)) return code;
  return WriteCtDatImage(run.failure, calibration.image, CompanionPath(out, "CT.dat"))
             ? kExitSuccess
             : ReportFailure(run, kExitOutput);
}

}  // namespace

int DeliverTemplateCtDat(ProgramRun& run, SourceKind kind, const std::string& source,
                         const std::string& out) {
  run.calibration->LoadTemplateImage();
  if (!WriteCtDatBeside(run.failure, *run.calibration, out)) return ReportFailure(run, kExitOutput);
  return TemplateDelivered(run, kind, source, CompanionPath(out, "CT.dat"));
}

int RunDatToIni(ProgramRun& run) { return DatToIni(run, run.arguments[2], ""); }

int RunDatToIniAt(ProgramRun& run) { return DatToIni(run, run.arguments[2], run.arguments[3]); }

int RunDatToCtDat(ProgramRun& run) {
  return SourceToCtDat(run, SourceKind::kDat, Computation::kByMode);
}

int RunBinToCtDat(ProgramRun& run) {
  return SourceToCtDat(run, SourceKind::kBin, Computation::kCorrected);
}

int RunDatToCtDatCorrected(ProgramRun& run) {
  return SourceToCtDat(run, SourceKind::kDat, Computation::kCorrected);
}

}  // namespace lutorix
