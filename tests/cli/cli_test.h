// Shared set-up of the command-line tests: they run the built program in a
// temporary folder and look at its exit code, both output streams and the
// files it leaves.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace lutorix_test {

// Runs the built lutorix with `args` in `folder`.
inline RunResult RunLutorix(const std::vector<std::string>& args, const std::string& folder) {
  return RunProgram(LUTORIX_EXE, args, folder);
}

// The usage text as the program prints it on this platform's standard output.
std::string ExpectedUsage();

#ifndef _WIN32
// Runs the program in `folder` through the shell script `prelude`, which
// ends by running "$@" (the program and its arguments); a run ended by a
// signal has exit code -1.
RunResult RunAfter(const std::string& prelude, const std::vector<std::string>& args,
                   const std::string& folder);
#endif

// A complete, well-formed measurement file (61 rows, CR LF) of a plausible
// panel: sRGB-like primaries, a bluish native white, tone 2.2, a small black.
std::string SamplePanelCsv();

// 18 lines of 16 small corrections, in thousandths (entry 15 of the first
// line 0, so the balance stays encoded).
std::string SampleCorrectionsCsv();

// How often `what` stands in `text` (overlapping ones counted).
inline std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The number of lines of a CR LF text, and whether every line ends in CR LF.
int CountCrLfLines(const std::string& text);
bool AllLinesEndInCrLf(const std::string& text);

// Every entry below `root`: a file maps to its bytes, a folder to "<folder>".
// Two snapshots tell whether a run created, changed or removed anything.
std::map<std::string, std::string> FolderSnapshot(const std::string& root);

// A failed run's message: one line on standard error in the program's form.
bool IsOneErrorLine(const std::string& err);

}  // namespace lutorix_test
