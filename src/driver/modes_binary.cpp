// Measurements from binary source files, computed ramps out: -b, -d, -z, -v.
// When no measurement file opens, the built-in reference calibration is
// delivered instead and the run ends with exit code 2.
#include "calibration/calibration_file.h"
#include "colour/delivered_ramps.h"
#include "colour/gamma_calculator.h"
#include "driver/exit_codes.h"
#include "driver/globals.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "input/measurement_checks.h"
#include "platform/paths.h"
#include "sourcedata/source_files.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

namespace {

enum class Reader { kDat, kBin };
enum class Computation { kByMode, kCorrected };

const SourceLayout& LayoutOf(Reader reader) {
  return reader == Reader::kDat ? kDatLayout : kBinLayout;
}

// Reads the measurements and judges them (unless none opened: the template
// then stands in for them).
int ReadSource(Reader reader, const std::string& source) {
  std::string opened;
  const bool ok =
      reader == Reader::kDat ? ReadDatSource(g_Run, source, &opened) : ReadBinSource(g_Run, source, &opened);
  if (!ok || (!g_Run.useTemplate && !CheckMeasurements(g_Run, opened, RowNames::kLevels))) {
    return ReportFailure(kExitInput);
  }
  return kExitSuccess;
}

int Compute(Computation computation) {
  CGammaCalculator calculator(g_Run);
  const bool corrected = computation == Computation::kCorrected || g_Run.correctionMode != 0;
  const bool ok = corrected ? calculator.CalculateCorrectedRamps() : calculator.CalculateBasicRamps();
  return ok && CheckDeliveredRamps(g_Run) ? kExitSuccess : ReportFailure(kExitComputation);
}

// The template was delivered: still a failure to compute, told as such.
int TemplateDelivered(Reader reader, const std::string& source, const std::string& written) {
  const std::string wrongKind = WrongSourceKind(reader == Reader::kBin, source);
  const std::string cause =
      wrongKind.empty() ? "no measurement file found in " + source : wrongKind;
  return FailWith(kExitInput, cause + "; wrote the built-in reference calibration", written);
}

int DatToIni(const std::string& source, const std::string& out) {
  PrepareRun();
  if (int code = RefuseOutputsOverInputs(SourceFilesRead(kDatLayout, source), {IniTargetOf(out)})) {
    return code;
  }
  if (int code = ReadSource(Reader::kDat, source)) return code;
  if (g_Run.useTemplate) {
    const std::string target = IniTargetOf(out);
    if (!g_Run.calibration->WriteTemplateIni(target)) return ReportCalibrationFailure(kExitOutput);
    return TemplateDelivered(Reader::kDat, source, target);
  }
  if (int code = Compute(Computation::kByMode)) return code;
  std::string path = out;
  return g_Run.calibration->WriteIni(path, false) ? kExitSuccess : ReportCalibrationFailure(kExitOutput);
}

int SourceToCtDat(Reader reader, Computation computation) {
  PrepareRun();
  const std::string& source = g_Arguments[2];
  const std::string& out = g_Arguments[3];
  if (int code = RefuseOutputsOverInputs(SourceFilesRead(LayoutOf(reader), source),
                                         CalibrationOutputs(out, false))) {
    return code;
  }
  if (int code = ReadSource(reader, source)) return code;
  if (g_Run.useTemplate) {
    g_Run.calibration->LoadTemplateImage();
    if (!WriteCtDatBeside(g_Run, out)) return ReportFailure(kExitOutput);
    return TemplateDelivered(reader, source, CompanionPath(out, "CT.dat"));
  }
  if (int code = Compute(computation)) return code;
  return WriteCtDatBeside(g_Run, out) ? kExitSuccess : ReportFailure(kExitOutput);
}

}  // namespace

int RunDatToIni() { return DatToIni(g_Arguments[2], ""); }

int RunDatToIniAt() { return DatToIni(g_Arguments[2], g_Arguments[3]); }

int RunDatToCtDat() { return SourceToCtDat(Reader::kDat, Computation::kByMode); }

int RunBinToCtDat() { return SourceToCtDat(Reader::kBin, Computation::kCorrected); }

int RunDatToCtDatCorrected() { return SourceToCtDat(Reader::kDat, Computation::kCorrected); }

}  // namespace lutorix
