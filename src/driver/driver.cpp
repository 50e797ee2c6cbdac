#include "driver/driver.h"

#include <cstdio>
#include <exception>

#include "driver/exit_codes.h"
#include "driver/long_options.h"
#include "driver/mode_table.h"
#include "driver/modes.h"
#include "driver/panel_records.h"
#include "driver/program_run.h"
#include "driver/usage.h"

namespace lutorix {

namespace {

int PrintUsage() {
  const std::string& text = UsageText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return kExitUsage;
}

// A word spelled like a long option that is none (a typo such as --hepl):
// told on standard error before the usage text.
int UnknownLongOption(ProgramRun& run, const std::string& word) {
  FailWith(run, kExitUsage, "unknown option", word);
  return PrintUsage();
}

// The 7-bit switch looks at the option word alone, whatever the word count.
bool SevenBit(const std::vector<std::string>& words) {
  return words.size() >= 2 && (words[1] == "-a" || words[1] == "-A");
}

int Run(const std::vector<std::string>& words, ProgramRun& run) {
  const int n = static_cast<int>(words.size());
  if (n >= 2) {
    if (const LongOptionFunction option = FindLongOption(words[1])) {
      return option(run, std::vector<std::string>(words.begin() + 2, words.end()));
    }
    if (words[1].rfind("--", 0) == 0 && words[1].size() > 2) return UnknownLongOption(run, words[1]);
  }
  if (n < 3 || n > 5) return PrintUsage();
  const ModeFunction mode = FindMode(n, words[1]);
  // An unknown option prints the usage text at every accepted word count, so
  // that a mistyped option never looks like success.
  if (mode == nullptr) return PrintUsage();
  return mode(run);
}

}  // namespace

int RunLutorix(const std::vector<std::string>& words) {
  // A calibration of one panel with --db and the other record options
  // after its own words.
  if (KeepsPanelRecords(words)) {
    std::vector<std::string> calibration;
    PanelRecordOptions options;
    if (int code = SplitPanelRecordOptions(words, &calibration, &options)) return code;
    if (options.wanted) return RunWithPanelRecords(words, calibration, options);
  }
  ProgramRun run(words.size() >= 2 ? words : std::vector<std::string>{}, SevenBit(words));
  return Run(words, run);
}

int RunLutorix(const std::vector<std::string>& words, RunState* finished) {
  ProgramRun run(words.size() >= 2 ? words : std::vector<std::string>{}, SevenBit(words));
  const int code = Run(words, run);
  *finished = std::move(static_cast<RunState&>(run));
  return code;
}

}  // namespace lutorix
