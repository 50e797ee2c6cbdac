#include "driver/long_options.h"

#include <cstdio>

#include "driver/exit_codes.h"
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
    {"--report", "--report MEASUREMENTS CALIBRATION OUT.html",
     "write an HTML report: the measured panel and each profile's predicted grey", RunReport},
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
