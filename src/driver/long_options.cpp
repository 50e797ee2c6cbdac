#include "driver/long_options.h"

#include <cstdio>

#include "driver/exit_codes.h"
#include "driver/modes_export.h"
#include "driver/modes_refine.h"
#include "driver/modes_report.h"
#include "driver/usage.h"

namespace lutorix {

namespace {

constexpr char kVersion[] = "lutorix 0.1.0";

int PrintText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return kExitSuccess;
}

int RunHelp(const std::vector<std::string>&) {
  return PrintText(UsageText() + "\n\n" + LongOptionsHelp());
}

int RunVersion(const std::vector<std::string>&) { return PrintText(std::string(kVersion) + "\n"); }

const LongOption kLongOptions[] = {
    {"--help", "--help", "print this text", RunHelp},
    {"--version", "--version", "print the program's version", RunVersion},
    {"--export-cal", "--export-cal CALIBRATION PROFILE OUT.cal",
     "write a profile's ramps as a CAL file for display loaders (PROFILE all: one file per "
     "profile into the folder OUT)",
     RunExportCal},
    {"--export-icc", "--export-icc CALIBRATION PROFILE [MEASUREMENTS] OUT.icc",
     "write an ICC display profile whose vcgt tag holds a profile's ramps", RunExportIcc},
    {"--info", "--info FILE", "describe one of the program's files as JSON, with checks", RunInfo},
    {"--report", "--report MEASUREMENTS CALIBRATION OUT.html",
     "write an HTML report: the measured panel and each profile's predicted grey (a second "
     "CALIBRATION before OUT.html is shown beside the first)",
     RunReport},
    {"--refine", "--refine ID MEASUREMENTS OUT",
     "as -c, with ramps found by inverting the measured panel's model (refined calibration)",
     RunRefine},
};

}  // namespace

LongOptionFunction FindLongOption(const std::string& word) {
  for (const LongOption& option : kLongOptions) {
    if (word == option.name) return option.run;
  }
  return nullptr;
}

std::string LongOptionsHelp() {
  std::string text = "Further options:\n";
  for (const LongOption& option : kLongOptions) {
    text += "  " + std::string(option.synopsis) + "\n      " + option.summary + "\n";
  }
  return text;
}

}  // namespace lutorix
