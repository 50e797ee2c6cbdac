// Conversions without computation: -r, -q, -k, -w, -u.
#include "calibration/calibration_file.h"
#include "calibration/ct_dat_image.h"
#include "calibration/measurement_source.h"
#include "cgats/cgats_measurements.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "ini/ini_to_image.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "sourcedata/bin_dump.h"
#include "sourcedata/source_files.h"
#include "sourcedata/source_writer.h"

namespace lutorix {

namespace {

int ReadMeasurementsFor(ProgramRun& run, const std::string& input) {
  if (!run.calibration->FileExists(input)) return MeasurementFileMissing(run, input, run.arguments[2]);
  const bool read =
      TakeMeasurementSource(run, ReadMeasurementText(run.scale, input, run.measurements.panelId));
  return read ? kExitSuccess : ReportFailure(run, kExitInput);
}

// -w and -u: a measurement file and its level-correction file, side by side,
// written as a pair.
using SourceWriter = bool (*)(Failure&, const Measurements&, std::string);

int CsvToSource(ProgramRun& run, const SourceLayout& layout, SourceWriter writeMeasurements,
                SourceWriter writeCorrections) {
  PrepareRun(run);
  if (int code = TakePanelId(run, run.arguments[2])) return code;
  const std::string& input = run.arguments[3];
  const std::string& out = run.arguments[4];
  if (int code = RefuseOutputsOverInputs(run, CsvFilesRead(input),
                                         {out, CompanionPath(out, layout.correctionName)})) {
    return code;
  }
  if (int code = ReadMeasurementsFor(run, input)) return code;
  WriteTogether pair;
  if (!writeMeasurements(run.failure, run.measurements, out) ||
      !writeCorrections(run.failure, run.measurements, out)) {
    return ReportFailure(run, kExitOutput);
  }
  std::string failed;
  if (!pair.Commit(&failed)) return FailWith(run, kExitOutput, "cannot write file", failed);
  return kExitSuccess;
}

}  // namespace

int RunIniToCtDat(ProgramRun& run) {
  PrepareRun(run);
  const std::string& ini = run.arguments[2];
  const std::string ctDat = CompanionPath(ini, "CT.dat");
  if (int code = RefuseOutputsOverInputs(run, {ini}, {ctDat})) return code;
  const std::optional<CtDatImage> image = ReadIniIntoCtImage(run.failure, ini);
  if (!image) return ReportFailure(run, kExitInput);
  return WriteCtDatImage(run.failure, *image, ctDat) ? kExitSuccess
                                                     : ReportFailure(run, kExitOutput);
}

int RunBinToCsv(ProgramRun& run) {
  PrepareRun(run);
  const std::string bin = MeasurementPath(kBinLayout, run.arguments[2]);
  if (int code = RefuseOutputsOverInputs(run, {bin, FallbackPath(kBinLayout, bin)}, {run.arguments[3]})) {
    return code;
  }
  std::string text;
  if (!DumpBinSourceAsCsv(run.failure, run.scale, run.arguments[2], text)) {
    const std::string wrongKind = WrongSourceKind(run, SourceKind::kBin, run.arguments[2]);
    return wrongKind.empty() ? ReportFailure(run, kExitInput)
                             : FailWith(run, kExitInput, wrongKind, run.arguments[2]);
  }
  return WriteTextFile(run.failure, run.arguments[3], text) ? kExitSuccess
                                                            : ReportFailure(run, kExitOutput);
}

int RunCtDatToIni(ProgramRun& run) {
  PrepareRun(run);
  const std::string& ctdat = run.arguments[2];
  const std::string& out = run.arguments[3];
  if (int code = RefuseOutputsOverInputs(run, {ctdat}, {out.empty() ? "gm_1.ini" : out})) return code;
  if (!run.calibration->FileExists(ctdat)) return FailWith(run, kExitInput, "CT.dat file not found", ctdat);
  const std::optional<CtDatImage> image = ReadCtDatInput(run.failure, ctdat);
  if (!image) {
    const std::string ini = IniGivenAsCtDat(ctdat);
    return ini.empty() ? ReportFailure(run, kExitInput) : FailWith(run, kExitInput, ini, ctdat);
  }
  if (!CheckImageForIni(run.failure, image->data(), ctdat)) return ReportFailure(run, kExitInput);
  return run.calibration->WriteIniFromImage(image->data(), out)
             ? kExitSuccess
             : ReportCalibrationFailure(run, kExitOutput);
}

int RunCsvToDat(ProgramRun& run) { return CsvToSource(run, kDatLayout, WriteDatFromMeasurements, WriteLcdCBeside); }

int RunCsvToBin(ProgramRun& run) { return CsvToSource(run, kBinLayout, WriteBinFromMeasurements, WriteAdjBeside); }

}  // namespace lutorix
