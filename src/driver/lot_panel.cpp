// One panel of a lot: read and judged once, as its single-panel mode reads
// it (-c for a CSV or .ti3, -v or -z for a DAT or BIN source, --refine for
// any with --refine), calibrated by CalibratePanel as that mode calibrates
// it, written as that mode writes it (a binary source's gm_1.ini what -k
// prints of its CT.dat), and judged by a report built from the readings of
// that read and the calibration in memory (in full: the likely ranges of its
// figures drawn for every panel).
#include "driver/lot_panel.h"

#include <string>
#include <utility>
#include <vector>

#include "calibrate/panel_calibration.h"
#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "cgats/cgats_measurements.h"
#include "cgats/verification_readings.h"
#include "core/profile_list.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "input/measurement_checks.h"
#include "lot/lot_results.h"
#include "model/measurement_file.h"
#include "model/measurement_smoothing.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "refine/refine_inputs.h"
#include "refine/verified_passes.h"
#include "report/calibration_profiles.h"
#include "report/report.h"
#include "report/verification.h"
#include "sourcedata/registry_record.h"
#include "sourcedata/source_files.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

namespace {

// What a panel's report is built from besides its calibration: the
// measurements as ReadReportInputs reads them, taken from the read the
// calibration made.
struct ReportReadings {
  bool ok = false;
  Failure failure;      // why they could not be had, when not ok
  Measurements tables;  // as the reader left them: the level corrections
  MeasurementFileFacts facts;
  PanelModel model;
};

// The readings of the read `read` (of `kind`, judged with the notes `notes`)
// that `run` has taken; run.failure stays as it was.
ReportReadings ReadingsOfRead(RunState& run, const std::string& source, SourceKind kind,
                              const MeasurementSource& read, const CgatsPanelReadings& patches,
                              std::vector<std::string> notes) {
  ReportReadings readings;
  const Failure before = run.failure;
  PanelMeasurements measurements;
  readings.tables = run.measurements;
  readings.ok =
      MeasurementsOfRead(run, source, kind, read, patches, &measurements, &readings.facts, false) &&
      BuildFittedModel(run.failure, measurements, &readings.model);
  readings.facts.notes = std::move(notes);
  readings.failure = run.failure;
  run.failure = before;
  return readings;
}

// The readings of a measurement file whose name tells another kind than the
// one it was calibrated as ("p1.bin.csv"): read as ReadReportInputs reads it.
ReportReadings ReadingsOfFile(const std::string& source) {
  ProgramRun run({}, false);
  run.quiet = true;
  PrepareRun(run);
  ReportReadings readings;
  PanelMeasurements measurements;
  const bool taken = ReadMeasurementFile(run, source, &measurements, &readings.facts);
  WriteSourceRecord(readings.facts.record);
  readings.ok = taken && BuildFittedModel(run.failure, measurements, &readings.model);
  readings.tables = run.measurements;
  readings.failure = run.failure;
  return readings;
}

// -c ID SOURCE OUT up to its write, and the report's readings.
int CalibrateCsv(ProgramRun& run, const LotPanel& panel, const std::string& out,
                 PanelCalibration* calibration, ReportReadings* readings) {
  if (int code = TakePanelId(run, panel.id)) return code;
  if (int code =
          RefuseOutputsOverInputs(run, CsvFilesRead(panel.source), CalibrationOutputs(out, true))) {
    return code;
  }
  if (!run.calibration->FileExists(panel.source)) {
    return MeasurementFileMissing(run, panel.source, panel.id);
  }
  RowNames names = RowNames::kCsvRows;
  CgatsPanelReadings patches;
  const MeasurementSource read =
      ReadMeasurementText(run.scale, panel.source, run.measurements.panelId, &names, &patches);
  std::vector<std::string> notes;
  if (!TakeMeasurementSource(run, read) ||
      !CheckMeasurements(run.failure, run.measurements, panel.source, names, &notes)) {
    return kExitInput;
  }
  const SourceKind kind = names == RowNames::kLevels ? SourceKind::kCgats : SourceKind::kCsv;
  *readings = BinaryKindByName(panel.source)
                  ? ReadingsOfFile(panel.source)
                  : ReadingsOfRead(run, panel.source, kind, read, patches, std::move(notes));
  CalibrationOptions options;
  options.withIni = true;
  return CalibratePanel(run, options, calibration) ? kExitSuccess : kExitComputation;
}

// -v SOURCE OUT (DAT) or -z SOURCE OUT (BIN) up to its write, and the
// report's readings.
int CalibrateSource(ProgramRun& run, const LotPanel& panel, const std::string& out,
                    PanelCalibration* calibration, ReportReadings* readings) {
  const bool bin = panel.kind == PanelSourceKind::kBin;
  if (int code =
          RefuseOutputsOverInputs(run, SourceFilesRead(bin ? kBinLayout : kDatLayout, panel.source),
                                  CalibrationOutputs(out, false))) {
    return code;
  }
  const MeasurementSource read =
      bin ? ReadBinSource(run.scale, panel.source) : ReadDatSource(run.scale, panel.source);
  WriteSourceRecord(read.record);
  std::vector<std::string> notes;
  if (!TakeMeasurementSource(run, read) ||
      (!read.useTemplate &&
       !CheckMeasurements(run.failure, run.measurements, read.opened, RowNames::kLevels, &notes))) {
    return kExitInput;
  }
  if (read.useTemplate) {
    return DeliverTemplateCtDat(run, bin ? SourceKind::kBin : SourceKind::kDat, panel.source, out);
  }
  *readings = ReadingsOfRead(run, panel.source, bin ? SourceKind::kBin : SourceKind::kDat, read,
                             CgatsPanelReadings{}, std::move(notes));
  CalibrationOptions options;
  options.withIni = true;
  return CalibratePanel(run, options, calibration) ? kExitSuccess : kExitComputation;
}

// --refine ID SOURCE OUT up to its write, and the report's readings.
int CalibrateRefined(ProgramRun& run, const LotPanel& panel, const std::string& out,
                     PanelCalibration* calibration, ReportReadings* readings) {
  if (int code = TakePanelId(run, panel.id)) return code;
  if (int code = RefuseOutputsOverInputs(run, MeasurementFilesRead(panel.source),
                                         CalibrationOutputs(out, true))) {
    return code;
  }
  if (!IsRegularFile(panel.source)) return MeasurementFileMissing(run, panel.source, panel.id);
  const bool taken = ReadRefineMeasurements(run, panel.source, &readings->model, &readings->facts);
  WriteSourceRecord(readings->facts.record);
  if (!taken) return kExitInput;
  // The report reads the file as --refine does: its readings are these.
  readings->ok = true;
  readings->tables = run.measurements;
  CalibrationOptions options;
  options.computation = RampComputation::kRefined;
  options.model = &readings->model;
  options.withIni = true;
  return CalibratePanel(run, options, calibration) ? kExitSuccess : kExitComputation;
}

// CT.dat and gm_1.ini beside `out`, as the single-panel commands write them.
bool WriteCalibration(RunState& run, const LotPanel& panel, const std::string& out,
                      const std::string& folder, bool refine, const PanelCalibration& calibration) {
  // A binary source: gm_1.ini is what -k prints of the CT.dat -v or -z
  // writes, and -k refuses an image gm_1.ini cannot carry; CT.dat is
  // written all the same.
  if (!refine && panel.kind != PanelSourceKind::kCsv &&
      !CheckImageForIni(run.failure, calibration.image.data(), JoinPath(folder, "CT.dat"))) {
    const Failure refused = run.failure;
    if (WriteCtDatImage(run.failure, calibration.image, CompanionPath(out, "CT.dat"))) {
      run.failure = refused;
    }
    return false;
  }
  return WriteCtDatAndIniBeside(run.failure, calibration.image, calibration.ini, out);
}

[[nodiscard]] bool NoSuchProfile(Failure& failure, const VerificationReadings& readings,
                                 const std::string& path) {
  return failure.Set("the calibration holds no profile of the name the verification readings give",
                     path + ": " + readings.profile);
}

// The verification readings at `path`, read before anything is written.
// False, with the failure recorded, when they cannot be read, lack a patch,
// or name no profile or one no calibration holds.
[[nodiscard]] bool ReadPanelVerification(Failure& failure, const std::string& path,
                                         VerificationReadings* readings) {
  if (!ReadVerificationReadings(failure, path, readings) ||
      !CheckVerificationReadings(failure, *readings, path)) {
    return false;
  }
  // Which profile's ramps were loaded is not guessed.
  if (readings->profile.empty()) {
    return failure.Set(
        "the verification readings name no profile (the keyword VERIFIED_PROFILE "
        "of a .ti3, a line \"profile,NAME\" of a CSV)",
        path);
  }
  if (FindProfileNamed(readings->profile) == nullptr)
    return NoSuchProfile(failure, *readings, path);
  return true;
}

// The profile `readings` (from `path`) name, judged in `result` (from
// `report`) on what they measure, as --verify computes it (VerifyProfile);
// the verification added to the report. False, with the failure recorded,
// when the calibration holds no such profile or the readings give no
// figures.
[[nodiscard]] bool TakeMeasuredProfile(Failure& failure, const VerificationReadings& readings,
                                       const std::string& path, Report* report,
                                       PanelResult* result) {
  std::size_t index = 0;
  while (index < report->profiles.size() &&
         report->profiles[index].profile.name != readings.profile) {
    ++index;
  }
  if (index == report->profiles.size()) return NoSuchProfile(failure, readings, path);
  ProfileVerification verification;
  if (!VerifyProfile(failure, *report, index, readings, path, &verification)) return false;
  result->predicted.push_back(result->profiles[index]);
  result->profiles[index] = MeasuredMetrics(report->profiles[index], verification);
  report->verified.push_back(std::move(verification));
  return true;
}

// The report of `calibration` on the panel `readings` describe (the model
// taken, the rest copied), as CalibrateInto builds it.
[[nodiscard]] bool BuildPanelReport(Failure& failure, const LevelScale& scale,
                                    const LotPanel& panel, const std::string& folder,
                                    const ReportReadings& readings, PanelModel model,
                                    const PanelCalibration& calibration, Report* report) {
  ReportInputs inputs;
  // In full, with or without --reports: the verdicts take the likely ranges
  // and the figures without the level corrections.
  return ReportInputsOf(failure, panel.source, readings.tables, readings.facts, std::move(model),
                        JoinPath(folder, "CT.dat"), calibration.ramps, &inputs) &&
         BuildReport(failure, scale, std::move(inputs), report);
}

// --second-pass: the refined calibration in `calibration`, through whose
// profile `verification` was read, judged on the readings (`report` and
// `result`); then, unless they contradict its prediction (they would
// correct the model with what is not this panel, or not this profile: the
// first pass stays, judged on them), made again as --refine --verified makes
// it (the verified profile from the panel model in `readings` corrected
// with them, CorrectWithVerifiedPasses; the others as the first pass made
// them), and judged on its prediction. False, with
// run.failure set, when the readings give no figures or the correction or
// the computation fails.
bool SecondPass(ProgramRun& run, const LotPanel& panel, const std::string& folder,
                const VerificationReadings& verification, ReportReadings* readings,
                PanelCalibration* calibration, Report* report, PanelResult* result) {
  if (!BuildPanelReport(run.failure, run.scale, panel, folder, *readings, readings->model,
                        *calibration, report)) {
    return false;
  }
  *result = ResultFromReport(*report);
  if (!TakeMeasuredProfile(run.failure, verification, panel.verification, report, result)) {
    return false;
  }
  if (!report->verified.back().contradiction.empty()) return true;
  std::vector<CalibratedProfile> profiles;
  if (!ProfilesFromImage(run.failure, calibration->image, panel.verification, &profiles)) {
    return false;
  }
  std::vector<VerifiedPassInput> passes(1);
  passes[0].readings = verification;
  for (const CalibratedProfile& profile : profiles) {
    if (profile.name == verification.profile) passes[0].profile = profile;
  }
  const PanelModel fitted = readings->model;
  if (!CorrectWithVerifiedPasses(run.failure, passes, &readings->model)) return false;
  CalibrationOptions options;
  options.computation = RampComputation::kRefined;
  options.model = &fitted;
  options.verifiedModel = &readings->model;
  options.verifiedProfiles = {verification.profile};
  options.withIni = true;
  PanelCalibration second;
  if (!CalibratePanel(run, options, &second)) return false;
  *calibration = std::move(second);
  *report = Report();
  if (!BuildPanelReport(run.failure, run.scale, panel, folder, *readings, readings->model,
                        *calibration, report)) {
    return false;
  }
  *result = ResultFromReport(*report);
  return true;
}

PanelResult Failed(const RunState& run) {
  PanelResult result;
  result.failure = FailureText(run);
  return result;
}

// Calibrates, judges and (with --reports) reports `panel` into its
// existing output folder `folder`: the measurements read once, the report
// built from them and the calibration in hand.
PanelResult CalibrateInto(const LotPanel& panel, const std::string& folder,
                          const LotPanelOptions& options) {
  // What a stopped run of the lot left half written goes; the files follow.
  RemoveLeftOverTemporaries(folder, {"CT.dat", "gm_1.ini", "report.html"});
  ProgramRun run({}, false);
  run.quiet = true;
  PrepareRun(run);
  VerificationReadings verification;
  if (!panel.verification.empty() &&
      !ReadPanelVerification(run.failure, panel.verification, &verification)) {
    return Failed(run);
  }
  const std::string out = JoinPath(folder, "result");
  PanelCalibration calibration;
  ReportReadings readings;
  const bool refine = options.refine || options.secondPass;
  const bool secondPass = options.secondPass && !panel.verification.empty();
  const int code = refine ? CalibrateRefined(run, panel, out, &calibration, &readings)
                   : panel.kind == PanelSourceKind::kCsv
                       ? CalibrateCsv(run, panel, out, &calibration, &readings)
                       : CalibrateSource(run, panel, out, &calibration, &readings);
  Report report;
  PanelResult result;
  if (code != kExitSuccess ||
      (secondPass &&
       !SecondPass(run, panel, folder, verification, &readings, &calibration, &report, &result)) ||
      !WriteCalibration(run, panel, out, folder, refine, calibration)) {
    return Failed(run);
  }
  if (!readings.ok) {
    run.failure = readings.failure;
    return Failed(run);
  }
  if (!secondPass) {
    if (!BuildPanelReport(run.failure, run.scale, panel, folder, readings,
                          std::move(readings.model), calibration, &report)) {
      return Failed(run);
    }
    result = ResultFromReport(report);
    if (!panel.verification.empty() &&
        !TakeMeasuredProfile(run.failure, verification, panel.verification, &report, &result)) {
      return Failed(run);
    }
  }
  if (options.reports && !WriteHtmlReport(run.failure, report, JoinPath(folder, "report.html"))) {
    return Failed(run);
  }
  return result;
}

}  // namespace

PanelResult CalibrateAndJudge(const LotPanel& panel, const LotPanelOptions& options) {
  PanelResult result;
  if (!panel.problem.empty()) {
    result.failure = panel.problem;
    return result;
  }
  const std::string folder = JoinPath(options.output, panel.name);
  std::string reason;
  if (!MakeFolder(folder, &reason)) {
    result.failure = "cannot create the panel's output folder (" + reason + "): " + folder;
    return result;
  }
  result = CalibrateInto(panel, folder, options);
  // A panel that failed leaves no empty folder (a killed run, or an earlier
  // version of the program, may have left it); one holding an earlier run's
  // files keeps them.
  if (!result.calibrated) RemoveFolderIfEmpty(folder);
  return result;
}

}  // namespace lutorix
