// The failure messages that point out a likely mistake on the command line:
// swapped words, a file of the wrong kind, an unknown profile name.
#pragma once

#include <string>

#include "core/source_kind.h"
#include "driver/program_run.h"

namespace lutorix {

struct Calibration;

// Prints "measurement file not found" for `input`, adding the likely swap
// when `id`, the identifier word before it, names an existing file; returns
// the exit code.
int MeasurementFileMissing(ProgramRun& run, const std::string& input, const std::string& id);

// What a binary mode (its option word in run.arguments) reads, when `source`
// names an existing file that is not of its `kind` (kDat or kBin: no ".dat"
// or ".bin" in the name for the DAT reader, no ".bin" for the BIN reader: the
// reader would look inside it as a folder); "" otherwise.
std::string WrongSourceKind(ProgramRun& run, SourceKind kind, const std::string& source);

// The message for a CT.dat input that `path` names when it holds INI text
// (a gm_1.ini given to -k); "" otherwise.
std::string IniGivenAsCtDat(const std::string& path);

// The message for a profile name `calibration` (read from `path`) does not
// hold, listing the names it does.
std::string UnknownProfile(const Calibration& calibration, const std::string& path);

}  // namespace lutorix
