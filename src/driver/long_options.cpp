#include "driver/long_options.h"

#include <cstdio>

#include "driver/exit_codes.h"
#include "driver/help_text.h"
#include "driver/modes.h"
#include "driver/modes_cgats.h"
#include "driver/modes_export.h"
#include "driver/modes_history.h"
#include "driver/modes_line.h"
#include "driver/modes_lot.h"
#include "driver/modes_refine.h"
#include "driver/modes_report.h"
#include "driver/modes_verify.h"
#include "driver/version.h"

namespace lutorix {

namespace {

int RunHelp(ProgramRun& run, const std::vector<std::string>&) { return PrintText(run, HelpText()); }

int RunVersion(ProgramRun& run, const std::vector<std::string>&) {
  return PrintText(run, std::string(kProgramVersion) + "\n");
}

const LongOption kLongOptions[] = {
    {"--help", RunHelp},
    {"--version", RunVersion},
    {"--export-cal", RunExportCal},
    {"--export-icc", RunExportIcc},
    {"--info", RunInfo},
    {"--report", RunReport},
    {"--verify", RunVerify},
    {"--refine", RunRefine},
    {"--lot", RunLot},
    {"--history", RunHistory},
    {"--chart", RunChart},
    {"--rejudge", RunRejudge},
    {"--patches", RunPatches},
    {"--to-ti3", RunToTi3},
};

}  // namespace

LongOptionFunction FindLongOption(const std::string& word) {
  for (const LongOption& option : kLongOptions) {
    if (word == option.name) return option.run;
  }
  return nullptr;
}

}  // namespace lutorix
