// --verify MEASUREMENTS CALIBRATION PROFILE READINGS [OUT.html] [--tolerances
// FILE] [--db TARGET ...]: a calibration verified on the panel. READINGS
// were taken with PROFILE's ramps loaded; the figures measured are set
// beside those the report predicts of the same inputs and judged against the
// lot's tolerances, and with --db kept in the records as a run of its own.
#include "driver/modes_verify.h"

#include <cstdio>
#include <ctime>

#include "cgats/verification_readings.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "driver/panel_records.h"
#include "ini/calibration_loader.h"
#include "lot/lot_recording.h"
#include "lot/lot_records.h"
#include "lot/lot_results.h"
#include "lot/tolerances.h"
#include "records/utc_time.h"
#include "report/report.h"
#include "sourcedata/registry_record.h"

namespace lutorix {

namespace {

constexpr char kVerifyCall[] =
    "--verify MEASUREMENTS CALIBRATION PROFILE READINGS [OUT.html] [--tolerances FILE] "
    "[--db TARGET ...]";

// The files a verification reads and writes, as its command line names them.
struct VerifyFiles {
  std::string measurements, calibration, readings, tolerances, out;  // "" for none
};

// The files the verification reads: the measurement files, the calibration,
// the readings and the tolerances file when given.
std::vector<std::string> FilesRead(const VerifyFiles& files) {
  std::vector<std::string> read = MeasurementFilesRead(files.measurements);
  read.insert(read.end(), {files.calibration, files.readings});
  if (!files.tolerances.empty()) read.push_back(files.tolerances);
  return read;
}

// The verification as the records keep it: the record a lot keeps of a
// panel, of kind verification, with the verified profile's measured figures
// (each with the range the prediction gave it) and their verdict; the
// contradiction, when the readings raise one, as its reason.
PanelRecord VerificationRecord(const VerifyFiles& files, const std::string& identifier,
                               const ProfileMetrics& measured,
                               const ProfileVerification& verification,
                               const LotTolerances& tolerances) {
  LotPanelRecord record;
  record.panel.name = record.panel.id = identifier;
  record.panel.source = record.panel.shown = files.measurements;
  record.options = "--verify";
  record.recorded = UtcTimestamp(std::time(nullptr));
  record.result.calibrated = true;
  record.result.profiles = {measured};
  record.result.files = ChecksumsOf(FilesRead(files), FileRole::kInput, "");
  if (!files.out.empty()) {
    for (const FileChecksum& file : ChecksumsOf({files.out}, FileRole::kOutput, "")) {
      record.result.files.push_back(file);
    }
  }
  PanelRecord stored = StorePanelRecord(record, tolerances);
  stored.kind = RecordKind::kVerification;
  stored.reason = verification.contradiction;
  ProfileFigures& figures = stored.profiles.front();
  figures.basis = FigureBasis::kMeasured;
  figures.contradiction = verification.contradiction;
  // A verification reads the calibrated panel through one profile, not the
  // panel's own colours: none are kept, and its verdict is the profile's.
  stored.native = {};
  stored.verdict = figures.verdict;
  // In the order of VerifiedFigure.
  Figure* const ranged[] = {&figures.whiteDeltaE,   &figures.whiteDeltaXy, &figures.meanGreyDeltaE,
                            &figures.maxGreyDeltaE, &figures.gammaAt50,    &figures.contrast};
  for (int f = 0; f <= kFigureContrast; ++f) {
    ranged[f]->low = verification.likely[f][0];
    ranged[f]->high = verification.likely[f][1];
  }
  return stored;
}

void PrintWarning(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

int RunVerify(ProgramRun& run, const std::vector<std::string>& given) {
  std::vector<std::string> args;
  PanelRecordOptions recordOptions;
  if (int code = SplitRecordOptions(given, 0, true, &args, &recordOptions)) return code;
  if (args.size() != 4 && args.size() != 5) {
    return FailWith(run, kExitInput, std::string("usage: ") + kVerifyCall,
                    std::to_string(args.size()) + " words given");
  }
  if (!ReportAvailable()) {
    return FailWith(run, kExitInput, "HTML report not available in this build", "--verify");
  }
  VerifyFiles files;
  files.measurements = args[0];
  files.calibration = args[1];
  const std::string& profileName = args[2];
  files.readings = args[3];
  files.tolerances = recordOptions.tolerances;
  files.out = args.size() == 5 ? args[4] : "";
  if (!files.out.empty()) {
    if (int code = RefuseOutputsOverInputs(run, FilesRead(files), {files.out})) return code;
    if (int code = RequireEnding(run, files.out, {".html", ".htm"}, "report")) return code;
    if (int code = RefuseRecordsAmongOutputs(recordOptions, {files.out})) return code;
  }

  PanelRecords records;
  if (int code = ReadPanelRecordOptions(run.arguments, recordOptions, &records)) return code;
  VerificationReadings readings;
  if (!ReadVerificationReadings(run.failure, files.readings, &readings) ||
      !CheckVerificationReadings(run.failure, readings, files.readings)) {
    return ReportFailure(run, kExitInput);
  }
  Calibration calibration;
  if (!LoadCalibration(run.failure, files.calibration, &calibration)) {
    return ReportFailure(run, kExitInput);
  }
  if (FindProfile(calibration, profileName) == nullptr) {
    return FailWith(run, kExitInput, UnknownProfile(calibration, files.calibration), profileName);
  }
  // The record is kept, and found again, under the panel's identifier.
  if (recordOptions.wanted &&
      calibration.identifier.find_first_not_of(" \t") == std::string::npos) {
    return FailWith(run, kExitInput,
                    "the calibration names no panel identifier to keep its verification under",
                    files.calibration);
  }
  if (!readings.profile.empty() && readings.profile != profileName) {
    return FailWith(run, kExitInput,
                    "the verification readings were taken through the profile \"" +
                        readings.profile + "\", not \"" + profileName + "\"",
                    files.readings);
  }

  PrepareRun(run);
  ReportInputs inputs;
  SourceRecord record;
  const bool taken = ReadReportInputs(run, files.measurements, files.calibration, &inputs, &record);
  WriteSourceRecord(record);
  if (!taken) return ReportFailure(run, kExitInput);
  // The records database is opened once the inputs are read, before anything
  // is computed or written.
  if (int code = OpenPanelRecords(recordOptions, &records)) return code;
  Report report;
  if (!BuildReport(run.failure, run.scale, std::move(inputs), &report)) {
    return ReportFailure(run, kExitComputation);
  }
  std::size_t index = 0;
  while (index < report.profiles.size() && report.profiles[index].profile.name != profileName) {
    ++index;
  }
  if (index == report.profiles.size()) {
    return FailWith(run, kExitInput, UnknownProfile(calibration, files.calibration), profileName);
  }
  // The figures fail only on readings without light above their black:
  // readings of nothing, bad input as such measurements are.
  ProfileVerification verification;
  if (!VerifyProfile(run.failure, report, index, readings, files.readings, &verification)) {
    return ReportFailure(run, kExitInput);
  }
  // Judged on the figures alone: the contradiction is told below.
  ProfileMetrics measured = MeasuredMetrics(report.profiles[index], verification);
  measured.contradiction.clear();
  const ProfileVerdict verdict = Judge(measured, records.tolerances.For(profileName));
  verification.judged = true;
  verification.passed = verdict.verdict == Verdict::kPass;
  verification.verdictReason = verdict.reason;

  // The page first, then the record that names it: a run that cannot write
  // either prints its one error line alone, and records nothing when the
  // page is not written.
  const std::string table = VerificationTable(report, verification);
  const std::string contradiction = verification.contradiction;
  const bool passed = verification.passed;
  report.verified.push_back(std::move(verification));
  if (!files.out.empty() && !WriteHtmlReport(run.failure, report, files.out)) {
    return ReportFailure(run, kExitOutput);
  }
  if (records.store) {
    const PanelRecord stored = VerificationRecord(files, calibration.identifier, measured,
                                                  report.verified.back(), records.tolerances);
    Failure failure;
    RunId runId = 0;
    if (!StartPanelRun(failure, records, &runId) ||
        !FinishPanelRun(failure, records, runId, stored)) {
      return RecordsFailed(failure);
    }
  }
  if (int code = PrintText(run, table)) return code;
  if (!passed) {
    // A verdict of fail exits as a lot with a failing panel does, with its
    // one line; a contradiction is told in it, in full in the table.
    return FailWith(run, kExitLotPanels,
                    contradiction.empty()
                        ? "verification failed"
                        : "verification failed, on readings that contradict the prediction",
                    profileName + ": " + verdict.reason);
  }
  if (!contradiction.empty() && !run.quiet) {
    PrintWarning("lutorix: warning: " + contradiction + ": " + files.readings + "\n");
  }
  return kExitSuccess;
}

}  // namespace lutorix
