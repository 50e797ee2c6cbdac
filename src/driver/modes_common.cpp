#include <cstdio>
#include <memory>

#include "calibration/calibration_file.h"
#include "calibration/text_format.h"
#include "driver/exit_codes.h"
#include "driver/globals.h"
#include "driver/modes.h"

namespace lutorix {

void PrepareRun() { g_Run.calibration = std::make_shared<KavexCalibrationFile>(g_Run.scale); }

namespace {

// The message stays one line whatever a path or value holds: control
// characters (a line break in a file name, say) are shown as '?'.
std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

}  // namespace

int ReportFailure(int code) {
  const std::string what = g_Run.failure.what.empty() ? "operation failed" : g_Run.failure.what;
  std::fprintf(stderr, "lutorix: error: %s: %s\n", OnOneLine(what).c_str(),
               OnOneLine(g_Run.failure.subject).c_str());
  std::fflush(stderr);
  return code;
}

int ReportCalibrationFailure(int code) {
  g_Run.failure = g_Run.calibration->failure;
  return ReportFailure(code);
}

int FailWith(int code, const std::string& what, const std::string& subject) {
  g_Run.Fail(what, subject);
  return ReportFailure(code);
}

int TakePanelId(const std::string& id) {
  if (HoldsControlCharacter(id)) {
    return FailWith(kExitInput, "the panel identifier holds a control character", id);
  }
  g_Run.panelId = id;
  return kExitSuccess;
}

}  // namespace lutorix
