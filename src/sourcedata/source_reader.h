// Readers of the binary measurement files: they fill the same measurement
// tables as the CSV reader, hand the header comment, native gamut and panel
// identifier to run.calibration, and load the level-correction file that
// lies beside the measurements.
#pragma once

#include <string>

#include "core/run_state.h"

namespace lutorix {

// Reads a DAT measurement file, then LCD_C.dat. `path` is a folder (holding
// LCD_B.dat, or failing that LCD_A.dat) or a file whose name contains ".dat"
// or ".bin" (read as the DAT layout whatever its name). True when the tables
// came out complete, or when no measurement file opened: then run.useTemplate
// is 1, the source recorded is "Template" and nothing else changes. False
// (with run.failure) when the file is shorter than its layout, when its rows
// leave the tables incomplete (its row count is not 15), or a value is not a finite number, or the
// panel identifier holds a control character. `opened` receives the path of the measurement file
// read (empty when none opened).
bool ReadDatSource(RunState& run, const std::string& path);
bool ReadDatSource(RunState& run, const std::string& path, std::string* opened);

// The same for a BIN measurement file (a folder holding native.bin or
// backup.bin, or a file whose name contains ".bin"), then adj.bin, which may
// also hold only the rows of the first three white points. Records only the
// panel identifier.
bool ReadBinSource(RunState& run, const std::string& path);
bool ReadBinSource(RunState& run, const std::string& path, std::string* opened);

}  // namespace lutorix
