// The modes, by group: measurements from CSV, measurements from binary
// source files, and conversions without computation. Each reads its
// positional words from run.arguments and returns the exit code.
#pragma once

#include <string>

#include "core/failure.h"
#include "core/source_kind.h"
#include "driver/program_run.h"

namespace lutorix {

// The preparation every mode runs first: the run's calibration object,
// built after the 7-bit switch so its "Full" ramp follows the levels in force.
void PrepareRun(ProgramRun& run);

// Prints the recorded failure as one line on standard error and returns `code`.
int ReportFailure(ProgramRun& run, int code);

// Prints the failure the run's calibration object recorded (a write of
// gm_1.ini) and returns `code`.
int ReportCalibrationFailure(ProgramRun& run, int code);

// The recorded failure as ReportFailure prints it, without the program's
// name: "<what failed>: <path or value>".
std::string FailureText(const RunState& run);

// Records and prints a failure in one step; returns `code`.
int FailWith(ProgramRun& run, int code, const std::string& what, const std::string& subject);

// A failure of the records database told as FailWith does: exit 2 when the
// target is not a database of the program's, 4 when it cannot be reached or
// written.
int RecordsFailed(ProgramRun& run, const Failure& failure);

// Writes `text` to standard output, what an option exists to print: 0, or
// the exit code of a failed write (a full disk, a closed pipe: what was
// printed is then not all there, so the run does not succeed).
int PrintText(ProgramRun& run, const std::string& text);

// Sets run.measurements.panelId from the command line: 0, or the exit code of a failure
// when `id` is empty or blanks only (gm_1.ini could not carry it; the readers
// would put in a default) or holds a control character (it would break its
// line of gm_1.ini).
int TakePanelId(ProgramRun& run, const std::string& id);

// Measurements from a CSV file.
int RunCsvToIni(ProgramRun& run);          // -f input
int RunCsvToIniAt(ProgramRun& run);        // -f input out
int RunCsvToCtDat(ProgramRun& run);        // -x id input out
int RunCsvToBoth(ProgramRun& run);         // -c id input out (and -a, in 7-bit mode)

// Measurements from binary source files.
int RunDatToIni(ProgramRun& run);          // -b source
int RunDatToIniAt(ProgramRun& run);        // -b source out
int RunDatToCtDat(ProgramRun& run);        // -d source out
int RunBinToCtDat(ProgramRun& run);        // -z source out
int RunDatToCtDatCorrected(ProgramRun& run);  // -v source out

// What -d, -v and -z do when no measurement file of `source` (a DAT or BIN
// source, by `kind`) opens: the reference calibration written as CT.dat in the
// folder of `out`, and the failure that says so told; its exit code.
int DeliverTemplateCtDat(ProgramRun& run, SourceKind kind, const std::string& source,
                         const std::string& out);

// Conversions.
int RunIniToCtDat(ProgramRun& run);        // -r ini
int RunBinToCsv(ProgramRun& run);          // -q source out
int RunCtDatToIni(ProgramRun& run);        // -k ctdat out
int RunCsvToDat(ProgramRun& run);          // -w id input out
int RunCsvToBin(ProgramRun& run);          // -u id input out

}  // namespace lutorix
