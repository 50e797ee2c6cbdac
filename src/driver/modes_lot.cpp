// --lot: every panel of the lot folder calibrated into OUTPUT/NAME and judged
// (driver/lot_panel.h: one read, CalibratePanel, the files written from its
// value, a report from what is in hand; no command line is built and nothing
// runs through the driver's option tables), on several threads; each
// finished panel recorded (lot/lot_recording.h: OUTPUT/lot.jsonl, and the
// records database with --db), or taken up as recorded with --resume; then
// the summary.
#include "driver/modes_lot.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "calibration/text_format.h"
#include "core/profile_list.h"
#include "driver/exit_codes.h"
#include "driver/lot_panel.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "driver/version.h"
#include "lot/line_charts.h"
#include "lot/lot_panels.h"
#include "lot/lot_recording.h"
#include "lot/lot_runner.h"
#include "lot/lot_summary.h"
#include "lot/stored_lot.h"
#include "platform/file_identity.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/stop_request.h"
#include "records/station_file.h"
#include "records/target.h"
#include "records/utc_time.h"
#include "report/report.h"

namespace lutorix {

namespace {

constexpr char kLotCall[] =
    "INPUT OUTPUT [--refine] [--second-pass] [--tolerances FILE] [--jobs N] [--reports] [--station "
    "FILE] "
    "[--instrument TEXT] [--operator TEXT] [--db TARGET] [--resume] [--line LOTS]";
constexpr int kMostJobs = 256;

struct LotOptions {
  std::string input;
  std::string output;
  bool refine = false;
  bool secondPass = false;  // implies refine
  bool reports = false;
  std::string tolerances;  // "" for the defaults
  int jobs = 0;            // 0: the machine's cores
  std::string station;     // the station file, "" for none
  std::string database;    // the records database, "" for none
  bool resume = false;     // take up the panels the last run recorded, unchanged
  // The line's earlier lots, charted with this one in lot.html and lot.json:
  // output folders of lots, or folders of them.
  std::vector<std::string> line;
  // Given on the command line, they stand in for the station file's.
  const std::string* instrument = nullptr;
  const std::string* operatorName = nullptr;
};

// 0, or the exit code of a failure already told.
int ParseLotOptions(ProgramRun& run, const std::vector<std::string>& args, LotOptions* options) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--refine") {
      options->refine = true;
    } else if (word == "--second-pass") {
      options->secondPass = true;
    } else if (word == "--reports") {
      options->reports = true;
    } else if (word == "--resume") {
      options->resume = true;
    } else if (word == "--tolerances" || word == "--jobs" || word == "--station" ||
               word == "--instrument" || word == "--operator" || word == "--db" ||
               word == "--line") {
      if (i + 1 == args.size()) return FailWith(run, kExitInput, word + " needs a value", word);
      const std::string& value = args[++i];
      if (word == "--line") {
        options->line.push_back(value);
        continue;
      }
      if (word == "--tolerances") {
        options->tolerances = value;
        continue;
      }
      if (word == "--station" || word == "--db") {
        (word == "--station" ? options->station : options->database) = value;
        continue;
      }
      if (word == "--instrument" || word == "--operator") {
        if (HoldsControlCharacter(value)) {
          return FailWith(run, kExitInput, word + " holds a control character", value);
        }
        (word == "--instrument" ? options->instrument : options->operatorName) = &value;
        continue;
      }
      const bool digits = !value.empty() && value.size() <= 4 &&
                          value.find_first_not_of("0123456789") == std::string::npos;
      const int jobs = digits ? std::stoi(value) : 0;
      if (jobs < 1 || jobs > kMostJobs) {
        return FailWith(run, kExitInput, "--jobs needs a number of threads from 1 to 256", value);
      }
      options->jobs = jobs;
    } else if (word.rfind("--", 0) == 0) {
      return FailWith(run, kExitInput, "unknown --lot option", word);
    } else {
      paths.push_back(word);
    }
  }
  if (paths.size() != 2) return FailWith(run, kExitInput, "--lot needs a lot folder and an output folder", kLotCall);
  options->input = paths[0];
  options->output = paths[1];
  return kExitSuccess;
}

// The files a panel's calibration writes into its folder of the output.
std::vector<std::string> PanelOutputs(const LotPanel& panel, const LotOptions& options) {
  const std::string folder = JoinPath(options.output, panel.name);
  std::vector<std::string> outputs = {JoinPath(folder, "CT.dat"), JoinPath(folder, "gm_1.ini")};
  if (options.reports) outputs.push_back(JoinPath(folder, "report.html"));
  return outputs;
}

// The panel calibrated and judged, or taken up as the last run recorded it
// when nothing it depends on changed (--resume); then recorded. False when
// the record cannot be written (`failure` says why); the result is kept.
[[nodiscard]] bool JudgePanel(Failure& failure, const LotPanel& panel, const LotOptions& options,
                              const LotTolerances& tolerances, LotRecording& recording,
                              PanelResult* result) {
  const std::vector<std::string> outputs = PanelOutputs(panel, options);
  LotPanelRecord record;
  std::vector<FileChecksum> inputs;
  if (panel.problem.empty()) {
    std::vector<std::string> read = MeasurementFilesRead(panel.source);
    if (!panel.verification.empty()) read.push_back(panel.verification);
    inputs = ChecksumsOf(read, FileRole::kInput, options.input);
  }
  record.options = options.secondPass ? "--refine --second-pass"
                   : options.refine   ? "--refine"
                                      : "-c";
  const LotPanelRecord* earlier = recording.Unchanged(panel, inputs, record.options, outputs);
  const bool fresh = earlier == nullptr;
  if (!fresh) {
    record = *earlier;
  } else {
    try {
      record.result = CalibrateAndJudge(
          panel, {options.output, options.refine, options.reports, options.secondPass});
    } catch (const std::exception& e) {
      record.result = PanelResult();
      record.result.failure = std::string("unexpected failure: ") + e.what();
    }
    record.recorded = UtcTimestamp(std::time(nullptr));
    record.result.files = inputs;
    if (record.result.calibrated) {
      for (const FileChecksum& file : ChecksumsOf(outputs, FileRole::kOutput, options.output)) {
        record.result.files.push_back(file);
      }
    }
  }
  record.panel = panel;
  *result = record.result;
  return recording.Record(failure, record, fresh, tolerances);
}

// The progress line: rewritten in place, cleared at the end.
void ShowProgress(std::size_t done, std::size_t count) {
  const std::string line =
      "\rlutorix: lot: " + std::to_string(done) + " of " + std::to_string(count) + " panels";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void ClearProgress() {
  std::fprintf(stderr, "\r%60s\r", "");
  std::fflush(stderr);
}

bool SameFolder(const std::string& a, const std::string& b) {
  FileIdentity ia, ib;
  return IdentityOf(a, &ia) && IdentityOf(b, &ib) && ia == ib;
}

}  // namespace

int RunLot(ProgramRun& run, const std::vector<std::string>& args) {
  LotOptions options;
  if (int code = ParseLotOptions(run, args, &options)) return code;
  if (!ReportAvailable()) {
    return FailWith(run, kExitInput, "lot verdicts not available in this build (no HTML report)", "--lot");
  }
  LotSummary summary;
  summary.reports = options.reports;
  summary.run.program = kProgramVersion;
  // The program as "lutorix", whatever path started it.
  std::vector<std::string> words = {"lutorix"};
  words.insert(words.end(), args.begin(), args.end());
  words.insert(words.begin() + 1, "--lot");
  summary.run.commandLine = CommandLineText(words);
  summary.run.started = UtcTimestamp(std::time(nullptr));
  if (!options.station.empty()) {
    Failure read;
    if (!ReadStationFile(read, options.station, &summary.run.station)) {
      return FailWith(run, kExitInput, "station file not read: " + read.what, read.subject);
    }
  }
  if (options.instrument) summary.run.station.instrument = *options.instrument;
  if (options.operatorName) summary.run.station.operatorName = *options.operatorName;
  if (!options.tolerances.empty()) {
    Failure read;
    if (!summary.tolerances.Read(read, options.tolerances)) {
      return FailWith(run, kExitInput, "tolerances file not read: " + read.what, read.subject);
    }
  }
  if (!IsFolder(options.input)) return FailWith(run, kExitInput, "lot folder not found", options.input);
  // The output of an earlier lot given as the lot: its panel folders hold
  // no measurements, and the real lot would receive the outputs.
  if (IsRegularFile(JoinPath(options.input, "lot.json"))) {
    return FailWith(run, kExitInput,
                    "the lot folder holds lot.json, a lot's summary: lot and output folders swapped?",
                    options.input);
  }
  if (SameFolder(options.input, options.output)) {
    return FailWith(run, kExitInput, "output folder is the lot folder", options.output);
  }
  if (!FindLotPanels(run.failure, options.input, options.output, &summary.panels)) {
    return ReportFailure(run, kExitInput);
  }
  if (summary.panels.empty()) {
    return FailWith(run, kExitInput, "no panel in the lot folder (measurement CSV files, or subfolders "
                    "holding one panel's measurements)", options.input);
  }
  // The line's earlier lots are read before anything is written; the output
  // folder, when it lies among them, is this lot and not an earlier one.
  std::vector<StoredLot> line;
  if (!options.line.empty()) {
    Failure read;
    if (!ReadStoredLots(read, options.line, &line)) {
      return FailWith(run, kExitInput, "line's lot not read: " + read.what, read.subject);
    }
    line.erase(std::remove_if(
                   line.begin(), line.end(),
                   [&](const StoredLot& lot) { return SameFolder(lot.folder, options.output); }),
               line.end());
  }
  // A records file that is one of the lot's own files would be replaced by
  // it, the records written into it lost with the lot told a success.
  if (!options.database.empty() && KindOfTarget(options.database) == TargetKind::kSqlite) {
    std::vector<std::string> written = LotFilesIn(options.output);
    for (const LotPanel& panel : summary.panels) {
      for (const std::string& file : PanelOutputs(panel, options)) written.push_back(file);
    }
    if (int code = RefuseRecordsAmongOutputs(run, options.database, written)) return code;
  }
  // A database that is not one, or cannot be reached, fails the lot before
  // anything is written.
  LotRecording recording;
  Failure recordsFailure;
  if (!recording.OpenDatabase(
          recordsFailure,
          {options.output, OwnName(options.input), options.database, options.resume}, summary)) {
    return RecordsFailed(run, recordsFailure);
  }
  if (std::string reason; !MakeFolder(options.output, &reason)) {
    return FailWith(run, kExitOutput, "cannot create the output folder (" + reason + ")", options.output);
  }

  // From here on Ctrl-C stops the lot between panels. The summary an earlier
  // run left goes before any panel's file changes: it would describe files
  // it did not judge. The new one is written once every panel is done.
  const CatchStopRequests stops;
  Failure files;
  if (!RemoveLotSummary(files, options.output) || !recording.OpenJournal(files)) {
    return FailWith(run, kExitOutput, files.what, files.subject);
  }
  // A record that cannot be written stops the lot between panels, as a
  // Ctrl-C does.
  std::mutex recordsMutex;
  bool recordsFailed = false;
  const std::size_t count = summary.panels.size();
  summary.results.resize(count);
  const bool progress = StandardErrorIsTerminal();
  const std::size_t done = RunPanels(
      count, options.jobs > 0 ? options.jobs : DefaultJobs(),
      [&](std::size_t i) {
        Failure failure;
        if (JudgePanel(failure, summary.panels[i], options, summary.tolerances, recording,
                       &summary.results[i])) {
          return;
        }
        const std::lock_guard<std::mutex> lock(recordsMutex);
        if (!recordsFailed) recordsFailure = failure;
        recordsFailed = true;
      },
      [&](std::size_t finished) {
        if (progress) ShowProgress(finished, count);
      },
      [&]() {
        const std::lock_guard<std::mutex> lock(recordsMutex);
        return recordsFailed || stops.Received() != StopRequest::kNone;
      });
  if (progress) ClearProgress();
  if (recordsFailed) return RecordsFailed(run, recordsFailure);
  if (done < count) {
    const bool interrupted = stops.Received() == StopRequest::kInterrupt;
    return FailWith(run, interrupted ? kExitInterrupted : kExitTerminated,
                    std::string("lot incomplete (") + (interrupted ? "interrupted" : "terminated") +
                        " after " + std::to_string(done) + " of " + std::to_string(count) +
                        " panels; no summary written, the same command completes it)",
                    options.output);
  }

  summary.run.finished = UtcTimestamp(std::time(nullptr));
  LineCharts charts;
  if (!options.line.empty()) {
    StoredLot current;
    current.folder = options.output;
    current.name = OwnName(options.output);
    current.run = summary.run;
    for (std::size_t i = 0; i < count; ++i) {
      LotPanelRecord record;
      record.panel = summary.panels[i];
      record.result = summary.results[i];
      current.records.push_back(record);
    }
    line.push_back(std::move(current));
    charts = MakeLineCharts(line, summary.tolerances, kProfiles[0].name);
    summary.line = &charts;
  }
  if (!WriteLotSummary(files, summary, options.output)) {
    return FailWith(run, kExitOutput, files.what, files.subject);
  }
  if (!recording.Finish(recordsFailure, summary.run.finished))
    return RecordsFailed(run, recordsFailure);
  return LotVerdictsExit(run, CountVerdicts(summary), count, JoinPath(options.output, "lot.csv"));
}

int LotVerdictsExit(ProgramRun& run, const LotCounts& counts, std::size_t panels,
                    const std::string& csv) {
  if (counts.fail + counts.error > 0) {
    return FailWith(run, kExitLotPanels,
                    std::to_string(counts.fail + counts.error) + " of " + std::to_string(panels) +
                        " panels failed their tolerances or were not calibrated",
                    csv);
  }
  if (counts.retest > 0) {
    return FailWith(run, kExitLotRetest,
                    std::to_string(counts.retest) + " of " + std::to_string(panels) +
                        " panels to retest (a figure's likely range holds its limit)",
                    csv);
  }
  return kExitSuccess;
}

}  // namespace lutorix
