// What a run may write, checked before it writes anything: no output may be
// the same file as one of the run's inputs (companion files included),
// whatever way the two paths are spelled, and no two outputs may be one
// file; the options that write a file of one kind (the report, the exports)
// take only a name with that kind's ending.
#pragma once

#include <string>
#include <vector>

#include "driver/program_run.h"

namespace lutorix {

// The files read with a measurement CSV: the file and lxCorrections.csv
// beside it.
std::vector<std::string> CsvFilesRead(const std::string& csv);

// The files read with a measurement file of any kind, as --report and
// --refine read it: a path containing ".bin" is a BIN source, one containing
// ".dat" a DAT source, anything else a CSV.
std::vector<std::string> MeasurementFilesRead(const std::string& path);

// The calibration files written for OUT: CT.dat in its folder and, with
// `withIni`, gm_1.ini beside it.
std::vector<std::string> CalibrationOutputs(const std::string& out, bool withIni);

// 0, or exit 2 after the one error line, when the records database file
// `records` is one of `outputs` (its records would go with the output
// renamed over it).
int RefuseRecordsAmongOutputs(ProgramRun& run, const std::string& records,
                              const std::vector<std::string>& outputs);

// 0, or exit 2 after the one error line, when an output is the same file as
// an input or two outputs are one file. Inputs that do not exist are passed
// over; so is an output whose folder does not exist (its write fails).
int RefuseOutputsOverInputs(ProgramRun& run, const std::vector<std::string>& inputs,
                            const std::vector<std::string>& outputs);

// Whether `path` ends in `ending` (".csv", lower case) in any case, with a
// name before it.
bool HasEnding(const std::string& path, const std::string& ending);

// 0, or exit 2 after the one error line, when `path` does not end in one of
// `endings` (".html"; compared in any case). `kind` names what is written
// ("report").
int RequireEnding(ProgramRun& run, const std::string& path, const std::vector<std::string>& endings,
                  const std::string& kind);

}  // namespace lutorix
