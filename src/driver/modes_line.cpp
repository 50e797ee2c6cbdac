#include "driver/modes_line.h"

#include <cstdio>
#include <ctime>

#include "core/profile_list.h"
#include "driver/exit_codes.h"
#include "driver/modes.h"
#include "driver/modes_lot.h"
#include "driver/version.h"
#include "lot/line_charts.h"
#include "lot/lot_recording.h"
#include "lot/lot_records.h"
#include "lot/lot_summary.h"
#include "lot/stored_lot.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "records/record_store.h"
#include "records/target.h"
#include "records/utc_time.h"

namespace lutorix {

namespace {

constexpr char kChartCall[] = "--chart LOTS... [--tolerances FILE] [--profile NAME] [--json]";
constexpr char kRejudgeCall[] = "--rejudge LOT_OUTPUT [--tolerances FILE] [--db TARGET]";

struct LineOptions {
  std::vector<std::string> paths;
  std::string tolerances;
  std::string profile;
  std::string database;  // --rejudge: the records database, "" for none
  bool json = false;
};

// 0, or the exit code of a failure already told. `mode` names the mode in
// messages; --profile and --json only for --chart, --db only for --rejudge.
int ParseLineOptions(ProgramRun& run, const std::string& mode, const std::vector<std::string>& args,
                     LineOptions* options) {
  const bool chart = mode == "--chart";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (chart && word == "--json") {
      options->json = true;
    } else if (word == "--tolerances" || (chart ? word == "--profile" : word == "--db")) {
      if (i + 1 == args.size()) return FailWith(run, kExitInput, word + " needs a value", word);
      (word == "--tolerances" ? options->tolerances
       : chart                ? options->profile
                              : options->database) = args[++i];
    } else if (word.rfind("--", 0) == 0) {
      return FailWith(run, kExitInput, "unknown " + mode + " option", word);
    } else {
      options->paths.push_back(word);
    }
  }
  if (chart ? options->paths.empty() : options->paths.size() != 1) {
    return FailWith(run, kExitInput, std::string("usage: ") + (chart ? kChartCall : kRejudgeCall),
                    std::to_string(options->paths.size()) + " folders given");
  }
  return kExitSuccess;
}

int ReadTolerances(ProgramRun& run, const std::string& path, LotTolerances* tolerances) {
  Failure read;
  if (!path.empty() && !tolerances->Read(read, path)) {
    return FailWith(run, kExitInput, "tolerances file not read: " + read.what, read.subject);
  }
  return kExitSuccess;
}

}  // namespace

int ReadChartSettings(ProgramRun& run, const std::string& path, std::string* profile,
                      LotTolerances* tolerances) {
  if (int code = ReadTolerances(run, path, tolerances)) return code;
  if (profile->empty()) *profile = kProfiles[0].name;
  if (!FindProfileNamed(*profile)) {
    return FailWith(run, kExitInput, "--profile names no profile of the program", *profile);
  }
  return kExitSuccess;
}

int RunChart(ProgramRun& run, const std::vector<std::string>& args) {
  LineOptions options;
  if (int code = ParseLineOptions(run, "--chart", args, &options)) return code;
  LotTolerances tolerances;
  if (int code = ReadChartSettings(run, options.tolerances, &options.profile, &tolerances)) {
    return code;
  }
  std::vector<StoredLot> lots;
  Failure read;
  if (!ReadStoredLots(read, options.paths, &lots)) {
    return FailWith(run, kExitInput, "lot not read: " + read.what, read.subject);
  }
  if (lots.empty()) {
    return FailWith(run, kExitInput,
                    "no lot in the folders given (a lot's output folder holds lot.json)",
                    options.paths[0]);
  }
  const LineCharts line = MakeLineCharts(lots, tolerances, options.profile);
  return PrintText(run, options.json ? LineChartsJson(line) : LineChartsText(line));
}

int RunRejudge(ProgramRun& run, const std::vector<std::string>& args) {
  LineOptions options;
  if (int code = ParseLineOptions(run, "--rejudge", args, &options)) return code;
  LotSummary summary;
  if (int code = ReadTolerances(run, options.tolerances, &summary.tolerances)) return code;
  const std::string& folder = options.paths[0];
  StoredLot lot;
  Failure read;
  if (!ReadStoredLot(read, folder, &lot)) {
    return FailWith(run, kExitInput, "lot not read: " + read.what, read.subject);
  }
  summary.run.program = kProgramVersion;
  std::vector<std::string> words = {"lutorix", "--rejudge"};
  words.insert(words.end(), args.begin(), args.end());
  summary.run.commandLine = CommandLineText(words);
  summary.run.started = UtcTimestamp(std::time(nullptr));
  summary.run.station = lot.run.station;
  for (const LotPanelRecord& record : lot.records) {
    summary.panels.push_back(record.panel);
    summary.results.push_back(record.result);
  }
  summary.run.finished = UtcTimestamp(std::time(nullptr));
  // The first number neither file has: earlier rejudgings stay as they are.
  std::string csv, json;
  for (int n = 1;; ++n) {
    const std::string stem = JoinPath(folder, "lot.rejudged-" + std::to_string(n));
    csv = stem + ".csv";
    json = stem + ".json";
    if (!PathExists(csv) && !PathExists(json)) break;
  }
  // A database that is not one, or cannot be reached, fails before
  // anything is written.
  std::unique_ptr<RecordStore> store;
  Failure recordsFailure;
  if (!options.database.empty() &&
      !RecordStore::Open(recordsFailure, options.database, RecordStore::Use::kWrite, &store)) {
    return RecordsFailed(run, recordsFailure);
  }
  // The files are written complete beside their places, the database's rows
  // in one transaction, and only then the files put in place: the verdicts
  // are in both or in neither.
  std::string failed;
  {
    WriteTogether together;
    FileResult written = ReplaceTextFile(csv, ComposeLotCsv(summary));
    if (!written) failed = csv;
    if (written) {
      written = ReplaceTextFile(json, ComposeLotJson(summary));
      if (!written) failed = json;
    }
    if (!written) {
      return FailWith(run, kExitOutput, written.With("cannot write the verdicts"), failed);
    }
    if (store) {
      RejudgingRecord record;
      record.station = summary.run.station.name;
      record.programVersion = summary.run.program;
      record.commandLine = summary.run.commandLine;
      record.judged = summary.run.finished;
      record.verdictsFile = json;
      record.tolerances = LotRunRecord("", summary.run, summary.tolerances).tolerances;
      record.panels = RejudgedPanels(lot.records, summary.tolerances);
      int64_t id = 0;
      if (!store->RecordRejudging(recordsFailure, record, &id)) {
        return RecordsFailed(run, recordsFailure);
      }
    }
    if (written = together.Commit(&failed); !written) {
      return FailWith(run, kExitOutput, written.With("cannot write the verdicts"), failed);
    }
  }
  return LotVerdictsExit(run, CountVerdicts(summary), summary.panels.size(), csv);
}

}  // namespace lutorix
