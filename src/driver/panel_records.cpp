#include "driver/panel_records.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "driver/driver.h"
#include "driver/exit_codes.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "driver/program_run.h"
#include "driver/version.h"
#include "lot/lot_recording.h"
#include "lot/lot_records.h"
#include "model/measurement_file.h"
#include "platform/paths.h"
#include "records/record_store.h"
#include "records/station_file.h"
#include "records/target.h"
#include "records/utc_time.h"
#include "report/report.h"
#include "report/report_inputs.h"

namespace lutorix {

namespace {

bool IsRecordOption(const std::string& word) {
  return word == "--db" || word == "--station" || word == "--instrument" || word == "--operator" ||
         word == "--tolerances";
}

// One error line before anything ran; its exit code.
int Refuse(int code, const std::string& what, const std::string& subject) {
  ProgramRun run({}, false);
  return FailWith(run, code, what, subject);
}

// The predicted figures of the calibration written beside `out`, as a lot
// judges them (with their likely ranges and the level corrections' aim);
// the failure when they cannot be had.
PanelResult Predicted(const std::string& source, const std::string& out) {
  ProgramRun run({}, false);
  run.quiet = true;
  PrepareRun(run);
  ReportInputs inputs;
  Report report;
  if (!ReadReportInputs(run, source, CompanionPath(out, "CT.dat"), &inputs) ||
      !BuildReport(run.failure, run.scale, std::move(inputs), &report)) {
    PanelResult failed;
    failed.failure = FailureText(run);
    return failed;
  }
  return ResultFromReport(report);
}

}  // namespace

bool KeepsPanelRecords(const std::vector<std::string>& words) {
  if (words.size() < 2) return false;
  const std::string& option = words[1];
  return option == "-c" || option == "-C" || option == "-x" || option == "-X" || option == "-a" ||
         option == "-A" || option == "--refine";
}

int SplitPanelRecordOptions(const std::vector<std::string>& words,
                            std::vector<std::string>* calibration, PanelRecordOptions* options) {
  // The calibration's own words come first: ID, the measurements and OUT.
  return SplitRecordOptions(words, 2, false, calibration, options);
}

int SplitRecordOptions(const std::vector<std::string>& words, std::size_t first,
                       bool toleranceAlone, std::vector<std::string>* own,
                       PanelRecordOptions* options) {
  std::size_t end = words.size();
  for (std::size_t i = first; i < words.size(); ++i) {
    if (IsRecordOption(words[i])) {
      end = i;
      break;
    }
  }
  own->assign(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(end));
  std::size_t needsDb = words.size();  // the first option that goes with --db only
  for (std::size_t i = end; i < words.size(); i += 2) {
    const std::string& word = words[i];
    if (!IsRecordOption(word)) return Refuse(kExitInput, "unknown record option", word);
    if (i + 1 == words.size()) return Refuse(kExitInput, word + " needs a value", word);
    const std::string& value = words[i + 1];
    if (word != "--db" && !(toleranceAlone && word == "--tolerances"))
      needsDb = std::min(needsDb, i);
    if (word == "--db") {
      options->target = value;
      options->wanted = true;
    } else if (word == "--station") {
      options->station = value;
    } else if (word == "--tolerances") {
      options->tolerances = value;
    } else if (word == "--instrument") {
      options->instrument = value;
      options->instrumentGiven = true;
    } else {
      options->operatorName = value;
      options->operatorGiven = true;
    }
  }
  if (needsDb < words.size() && !options->wanted) {
    return Refuse(kExitInput, "the record options go with --db TARGET", words[needsDb]);
  }
  return kExitSuccess;
}

int ReadPanelRecordOptions(const std::vector<std::string>& words, const PanelRecordOptions& options,
                           PanelRecords* records) {
  LotRun& run = records->run;
  run.program = kProgramVersion;
  std::vector<std::string> shown = words;
  if (!shown.empty()) shown[0] = "lutorix";
  run.commandLine = CommandLineText(shown);
  run.started = UtcTimestamp(std::time(nullptr));
  Failure read;
  if (!options.station.empty() && !ReadStationFile(read, options.station, &run.station)) {
    return Refuse(kExitInput, "station file not read: " + read.what, read.subject);
  }
  if (options.instrumentGiven) run.station.instrument = options.instrument;
  if (options.operatorGiven) run.station.operatorName = options.operatorName;
  if (!options.tolerances.empty() && !records->tolerances.Read(read, options.tolerances)) {
    return Refuse(kExitInput, "tolerances file not read: " + read.what, read.subject);
  }
  return kExitSuccess;
}

int OpenPanelRecords(const PanelRecordOptions& options, PanelRecords* records) {
  Failure failure;
  if (options.wanted &&
      !RecordStore::Open(failure, options.target, RecordStore::Use::kWrite, &records->store)) {
    return RecordsFailed(failure);
  }
  return kExitSuccess;
}

int RefuseRecordsAmongOutputs(const PanelRecordOptions& options,
                              const std::vector<std::string>& outputs) {
  if (!options.wanted || KindOfTarget(options.target) != TargetKind::kSqlite) return kExitSuccess;
  ProgramRun run({}, false);
  return RefuseRecordsAmongOutputs(run, options.target, outputs);
}

bool StartPanelRun(Failure& failure, PanelRecords& records, RunId* id) {
  return records.store->StartRun(failure, LotRunRecord("", records.run, records.tolerances), id);
}

bool FinishPanelRun(Failure& failure, PanelRecords& records, RunId id, const PanelRecord& panel) {
  return records.store->RecordPanel(failure, id, panel) &&
         records.store->FinishRun(failure, id, UtcTimestamp(std::time(nullptr)));
}

int RecordsFailed(const Failure& failure) {
  ProgramRun run({}, false);
  return RecordsFailed(run, failure);
}

int RunWithPanelRecords(const std::vector<std::string>& words,
                        const std::vector<std::string>& calibration,
                        const PanelRecordOptions& options) {
  // A command of another word count calibrates nothing (it tells its usage
  // or its error): nothing is recorded of it, not even an empty run.
  if (calibration.size() != 5) return RunLutorix(calibration);
  // Everything the record needs is read, and the database opened, before the
  // calibration writes anything. -x writes CT.dat alone.
  const bool withIni = calibration[1] != "-x" && calibration[1] != "-X";
  if (int code = RefuseRecordsAmongOutputs(options, CalibrationOutputs(calibration[4], withIni))) {
    return code;
  }
  PanelRecords records;
  if (int code = ReadPanelRecordOptions(words, options, &records)) return code;
  if (int code = OpenPanelRecords(options, &records)) return code;
  Failure failure;
  RunId runId = 0;
  if (!StartPanelRun(failure, records, &runId)) return RecordsFailed(failure);

  RunState finished;
  const int code = RunLutorix(calibration, &finished);
  if (code == kExitUsage) return code;  // nothing was calibrated
  const std::string& id = calibration[2];
  const std::string& source = calibration[3];
  const std::string& out = calibration[4];
  LotPanelRecord record;
  record.panel.name = record.panel.id = id;
  record.panel.source = record.panel.shown = source;
  record.panel.kind = MeasurementFileKindOf(source);
  record.options = calibration[1];
  if (code == kExitSuccess) {
    record.result = Predicted(source, out);
  } else {
    record.result.failure = FailureText(finished);
  }
  record.recorded = UtcTimestamp(std::time(nullptr));
  record.result.files = ChecksumsOf(MeasurementFilesRead(source), FileRole::kInput, "");
  if (code == kExitSuccess) {
    for (const FileChecksum& file :
         ChecksumsOf(CalibrationOutputs(out, withIni), FileRole::kOutput, "")) {
      record.result.files.push_back(file);
    }
  }
  if (!FinishPanelRun(failure, records, runId, StorePanelRecord(record, records.tolerances))) {
    // The calibration's own failure was told already; a record that is
    // missing is told when it is the only failure.
    return code != kExitSuccess ? code : RecordsFailed(failure);
  }
  return code;
}

}  // namespace lutorix
