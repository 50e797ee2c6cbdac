// The modes, by group: measurements from CSV, measurements from binary
// source files, and conversions without computation.
#pragma once

namespace lutorix {

// The preparation every mode runs first: the calibration object of the run.
void PrepareRun();

// Prints the recorded failure as one line on standard error and returns `code`.
int ReportFailure(int code);

}  // namespace lutorix
