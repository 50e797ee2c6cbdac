#include "driver/modes_history.h"

#include "driver/exit_codes.h"
#include "driver/modes.h"
#include "driver/modes_line.h"
#include "lot/line_charts.h"
#include "lot/stored_lot.h"
#include "records/history.h"
#include "records/target.h"
#include "records/utc_time.h"

namespace lutorix {

namespace {

constexpr char kHistoryCall[] =
    "--history TARGET [--panel ID | --chart [--tolerances FILE] [--profile NAME]] [--lot NAME] "
    "[--since DATE] [--json]";

struct HistoryOptions {
  std::string target;
  RecordQuery query;
  bool json = false;
  // --chart: the control charts over the lots recorded, judged under the
  // tolerances of the file named ("" for the defaults), of the profile named.
  bool chart = false;
  std::string tolerances;
  std::string profile;
};

// 0, or the exit code of a failure already told.
int ParseHistoryOptions(ProgramRun& run, const std::vector<std::string>& args, HistoryOptions* options) {
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--json") {
      options->json = true;
    } else if (word == "--chart") {
      options->chart = true;
    } else if (word == "--panel" || word == "--lot" || word == "--since" ||
               word == "--tolerances" || word == "--profile") {
      if (i + 1 == args.size()) return FailWith(run, kExitInput, word + " needs a value", word);
      const std::string& value = args[++i];
      if (word == "--tolerances") {
        options->tolerances = value;
      } else if (word == "--profile") {
        options->profile = value;
      } else if (word == "--panel") {
        options->query.panel = value;
      } else if (word == "--lot") {
        options->query.lot = value;
      } else if (!SinceTimestamp(value, &options->query.since)) {
        return FailWith(run, kExitInput, "--since needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM:SSZ (UTC)",
                        value);
      }
    } else if (word.rfind("--", 0) == 0) {
      return FailWith(run, kExitInput, "unknown --history option", word);
    } else {
      targets.push_back(word);
    }
  }
  if (targets.size() != 1) {
    return FailWith(run, kExitInput, std::string("usage: ") + kHistoryCall,
                    std::to_string(targets.size()) + " databases given");
  }
  if (options->chart && !options->query.panel.empty()) {
    return FailWith(run, kExitInput, "--chart charts a line's lots, not one panel: drop --panel",
                    options->query.panel);
  }
  if (!options->chart && (!options->tolerances.empty() || !options->profile.empty())) {
    return FailWith(run, kExitInput, "--tolerances and --profile only with --chart",
                    options->tolerances.empty() ? options->profile : options->tolerances);
  }
  options->target = targets[0];
  return kExitSuccess;
}

}  // namespace

int RunHistory(ProgramRun& run, const std::vector<std::string>& args) {
  HistoryOptions options;
  if (int code = ParseHistoryOptions(run, args, &options)) return code;
  LotTolerances tolerances;
  if (options.chart) {
    if (int code = ReadChartSettings(run, options.tolerances, &options.profile, &tolerances)) {
      return code;
    }
  }
  Failure failure;
  std::unique_ptr<RecordStore> store;
  if (!RecordStore::Open(failure, options.target, RecordStore::Use::kRead, &store)) {
    return RecordsFailed(run, failure);
  }
  if (options.chart) {
    std::vector<StoredLot> lots;
    if (!ReadRecordedLots(failure, *store, options.query, &lots))
      return RecordsFailed(run, failure);
    const LineCharts line = MakeLineCharts(lots, tolerances, options.profile);
    return PrintText(run, options.json ? LineChartsJson(line) : LineChartsText(line));
  }
  History history;
  if (!ReadHistory(failure, *store, options.query, &history)) return RecordsFailed(run, failure);
  return PrintText(run, options.json ? HistoryJson(history) : HistoryText(history));
}

}  // namespace lutorix
