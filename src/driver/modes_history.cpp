#include "driver/modes_history.h"

#include <cstdio>

#include "driver/exit_codes.h"
#include "driver/modes.h"
#include "records/history.h"
#include "records/target.h"
#include "records/utc_time.h"

namespace lutorix {

namespace {

constexpr char kHistoryCall[] = "--history TARGET [--panel ID] [--lot NAME] [--since DATE] [--json]";

struct HistoryOptions {
  std::string target;
  RecordQuery query;
  bool json = false;
};

// 0, or the exit code of a failure already told.
int ParseHistoryOptions(ProgramRun& run, const std::vector<std::string>& args, HistoryOptions* options) {
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--json") {
      options->json = true;
    } else if (word == "--panel" || word == "--lot" || word == "--since") {
      if (i + 1 == args.size()) return FailWith(run, kExitInput, word + " needs a value", word);
      const std::string& value = args[++i];
      if (word == "--panel") {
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
  options->target = targets[0];
  return kExitSuccess;
}

}  // namespace

int RunHistory(ProgramRun& run, const std::vector<std::string>& args) {
  HistoryOptions options;
  if (int code = ParseHistoryOptions(run, args, &options)) return code;
  RecordsFailure failure;
  std::unique_ptr<RecordStore> store;
  History history;
  if (!RecordStore::Open(options.target, RecordStore::Use::kRead, &store, &failure) ||
      !ReadHistory(*store, options.query, &history, &failure)) {
    return RecordsFailed(run, failure);
  }
  const std::string text = options.json ? HistoryJson(history) : HistoryText(history);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return kExitSuccess;
}

}  // namespace lutorix
