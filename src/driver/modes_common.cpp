#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "calibration/calibration_file.h"
#include "calibration/text_format.h"
#include "driver/exit_codes.h"
#include "driver/modes.h"

namespace lutorix {

void PrepareRun(ProgramRun& run) { run.calibration = std::make_shared<KavexCalibrationFile>(run.scale); }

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

std::string FailureText(const RunState& run) {
  const std::string what = run.failure.what.empty() ? "operation failed" : run.failure.what;
  return OnOneLine(what) + ": " + OnOneLine(run.failure.subject);
}

int ReportFailure(ProgramRun& run, int code) {
  if (run.quiet) return code;
  std::fprintf(stderr, "lutorix: error: %s\n", FailureText(run).c_str());
  std::fflush(stderr);
  return code;
}

int ReportCalibrationFailure(ProgramRun& run, int code) {
  run.failure = run.calibration->failure;
  return ReportFailure(run, code);
}

int FailWith(ProgramRun& run, int code, const std::string& what, const std::string& subject) {
  run.Fail(what, subject);
  return ReportFailure(run, code);
}

int RecordsFailed(ProgramRun& run, const Failure& failure) {
  return FailWith(run, failure.kind == FailureKind::kInput ? kExitInput : kExitOutput, failure.what,
                  failure.subject);
}

int PrintText(ProgramRun& run, const std::string& text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) != 0 || !written) {
    const std::string reason = errno != 0 ? std::strerror(errno) : "";
    return FailWith(run, kExitOutput,
                    reason.empty() ? "cannot write" : "cannot write (" + reason + ")",
                    "standard output");
  }
  return kExitSuccess;
}

int TakePanelId(ProgramRun& run, const std::string& id) {
  // An unset shell variable gives "": no identifier rather than the default.
  if (id.find_first_not_of(' ') == std::string::npos) {
    return FailWith(run, kExitInput, "the panel identifier is empty", "\"" + id + "\"");
  }
  if (HoldsControlCharacter(id)) {
    return FailWith(run, kExitInput, "the panel identifier holds a control character", id);
  }
  run.measurements.panelId = id;
  return kExitSuccess;
}

}  // namespace lutorix
