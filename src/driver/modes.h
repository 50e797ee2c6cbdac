// The modes, by group: measurements from CSV, measurements from binary
// source files, and conversions without computation. Each reads its
// positional words from g_Arguments and returns the exit code.
#pragma once

#include <string>

namespace lutorix {

// The preparation every mode runs first: the run's calibration object,
// built after the 7-bit switch so its "Full" ramp follows the levels in force.
void PrepareRun();

// Prints the recorded failure as one line on standard error and returns `code`.
int ReportFailure(int code);

// Prints the failure the run's calibration object recorded (a write of
// gm_1.ini) and returns `code`.
int ReportCalibrationFailure(int code);

// Records and prints a failure in one step; returns `code`.
int FailWith(int code, const std::string& what, const std::string& subject);

// Sets g_Run.panelId from the command line: 0, or the exit code of a failure
// when `id` holds a control character (it would break its line of gm_1.ini).
int TakePanelId(const std::string& id);

// Measurements from a CSV file.
int RunCsvToIni();          // -f input
int RunCsvToIniAt();        // -f input out
int RunCsvToCtDat();        // -x id input out
int RunCsvToBoth();         // -c id input out (and -a, in 7-bit mode)

// Measurements from binary source files.
int RunDatToIni();          // -b source
int RunDatToIniAt();        // -b source out
int RunDatToCtDat();        // -d source out
int RunBinToCtDat();        // -z source out
int RunDatToCtDatCorrected();  // -v source out

// Conversions.
int RunIniToCtDat();        // -r ini
int RunBinToCsv();          // -q source out
int RunCtDatToIni();        // -k ctdat out
int RunCsvToDat();          // -w id input out
int RunCsvToBin();          // -u id input out

}  // namespace lutorix
