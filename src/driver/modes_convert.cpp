// Conversions without computation: -r, -q, -k, -w, -u.
#include "calibration/calibration_file.h"
#include "calibration/ct_dat_image.h"
#include "driver/exit_codes.h"
#include "driver/globals.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "ini/ini_to_image.h"
#include "input/measurement_csv.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "sourcedata/bin_dump.h"
#include "sourcedata/source_files.h"
#include "sourcedata/source_writer.h"

namespace lutorix {

namespace {

int ReadMeasurementsFor(const std::string& input) {
  if (!g_Run.calibration->FileExists(input)) return MeasurementFileMissing(input, g_Arguments[2]);
  return ReadMeasurementCsv(g_Run, input) ? kExitSuccess : ReportFailure(kExitInput);
}

// -w and -u: a measurement file and its level-correction file, side by side,
// written as a pair.
int CsvToSource(const SourceLayout& layout, bool (*writeMeasurements)(RunState&, std::string),
                bool (*writeCorrections)(RunState&, std::string)) {
  PrepareRun();
  if (int code = TakePanelId(g_Arguments[2])) return code;
  const std::string& input = g_Arguments[3];
  const std::string& out = g_Arguments[4];
  if (int code = RefuseOutputsOverInputs(CsvFilesRead(input),
                                         {out, CompanionPath(out, layout.correctionName)})) {
    return code;
  }
  if (int code = ReadMeasurementsFor(input)) return code;
  WriteTogether pair;
  if (!writeMeasurements(g_Run, out) || !writeCorrections(g_Run, out)) return ReportFailure(kExitOutput);
  std::string failed;
  if (!pair.Commit(&failed)) return FailWith(kExitOutput, "cannot write file", failed);
  return kExitSuccess;
}

}  // namespace

int RunIniToCtDat() {
  PrepareRun();
  const std::string& ini = g_Arguments[2];
  const std::string ctDat = CompanionPath(ini, "CT.dat");
  if (int code = RefuseOutputsOverInputs({ini}, {ctDat})) return code;
  if (!ReadIniIntoCtImage(g_Run, ini)) return ReportFailure(kExitInput);
  return WriteCtDatImage(g_Run, ctDat) ? kExitSuccess : ReportFailure(kExitOutput);
}

int RunBinToCsv() {
  PrepareRun();
  const std::string bin = MeasurementPath(kBinLayout, g_Arguments[2]);
  if (int code = RefuseOutputsOverInputs({bin, FallbackPath(kBinLayout, bin)}, {g_Arguments[3]})) {
    return code;
  }
  std::string text;
  if (!DumpBinSourceAsCsv(g_Run, g_Arguments[2], text)) {
    const std::string wrongKind = WrongSourceKind(true, g_Arguments[2]);
    return wrongKind.empty() ? ReportFailure(kExitInput)
                             : FailWith(kExitInput, wrongKind, g_Arguments[2]);
  }
  return WriteTextFile(g_Run, g_Arguments[3], text) ? kExitSuccess : ReportFailure(kExitOutput);
}

int RunCtDatToIni() {
  PrepareRun();
  const std::string& ctdat = g_Arguments[2];
  const std::string& out = g_Arguments[3];
  if (int code = RefuseOutputsOverInputs({ctdat}, {out.empty() ? "gm_1.ini" : out})) return code;
  if (!g_Run.calibration->FileExists(ctdat)) return FailWith(kExitInput, "CT.dat file not found", ctdat);
  if (!ReadCtDatInput(g_Run, ctdat) || !CheckImageForIni(g_Run, g_Run.ctDatInput, ctdat)) {
    return ReportFailure(kExitInput);
  }
  return g_Run.calibration->WriteIniFromImage(g_Run.ctDatInput, out)
             ? kExitSuccess
             : ReportCalibrationFailure(kExitOutput);
}

int RunCsvToDat() { return CsvToSource(kDatLayout, WriteDatFromMeasurements, WriteLcdCBeside); }

int RunCsvToBin() { return CsvToSource(kBinLayout, WriteBinFromMeasurements, WriteAdjBeside); }

}  // namespace lutorix
