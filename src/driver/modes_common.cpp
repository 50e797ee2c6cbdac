#include <cstdio>
#include <memory>

#include "calibration/calibration_file.h"
#include "calibration/text_format.h"
#include "driver/exit_codes.h"
#include "driver/globals.h"
#include "driver/modes.h"

namespace lutorix {

void PrepareRun() { g_CalibrationFile = std::make_unique<KavexCalibrationFile>(); }

namespace {

// The message stays one line whatever a path or value holds: control
// characters (a line break in a file name, say) are shown as '?'.
std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

thread_local bool t_silent = false;

}  // namespace

std::string FailureText() {
  const std::string what = g_Failure.what.empty() ? "operation failed" : g_Failure.what;
  return OnOneLine(what) + ": " + OnOneLine(g_Failure.subject);
}

SilentFailures::SilentFailures() : wasSilent_(t_silent) { t_silent = true; }

SilentFailures::~SilentFailures() { t_silent = wasSilent_; }

int ReportFailure(int code) {
  if (t_silent) return code;
  std::fprintf(stderr, "lutorix: error: %s\n", FailureText().c_str());
  std::fflush(stderr);
  return code;
}

int FailWith(int code, const std::string& what, const std::string& subject) {
  Fail(what, subject);
  return ReportFailure(code);
}

int TakePanelId(const std::string& id) {
  if (HoldsControlCharacter(id)) {
    return FailWith(kExitInput, "the panel identifier holds a control character", id);
  }
  g_PanelId = id;
  return kExitSuccess;
}

}  // namespace lutorix
