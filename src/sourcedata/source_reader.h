// Readers of the binary measurement files: they return the same measurement
// tables as the CSV reader, with the header comment, native gamut and panel
// identifier for the calibration object, the level-correction file that
// lies beside the measurements, and the registry record of the source (which
// they do not write: the mode that owns the run does, WriteSourceRecord).
#pragma once

#include <string>

#include "core/level_scale.h"
#include "core/measurements.h"

namespace lutorix {

// Reads a DAT measurement file, then LCD_C.dat; the luminance curves lie on
// the grid of `scale`. `path` is a folder (holding LCD_B.dat, or failing that
// LCD_A.dat) or a file whose name contains ".dat" or ".bin" (read as the DAT
// layout whatever its name). `opened` names the measurement file read (empty
// when none opened); `record` holds it too and, when the file's own checks
// pass, its panel identifier. Succeeds when the tables came out complete, or
// when no measurement file opened: then useTemplate is set, the record's
// source is "Template" and nothing else is given. Fails (ok false, with the
// failure) when the file is shorter than its layout, when its rows leave the
// tables incomplete (its row count is not 15), or a value is not a finite
// number, or the panel identifier holds a control character, or when
// LCD_C.dat is there but cannot be read or is not of a size it comes in (576
// or 540 bytes).
MeasurementSource ReadDatSource(const LevelScale& scale, const std::string& path);

// The same for a BIN measurement file (a folder holding native.bin or
// backup.bin, or a file whose name contains ".bin"), then adj.bin, which may
// also hold only the rows of the first three white points (576, 540, 288 or
// 270 bytes). Its record holds only the panel identifier.
MeasurementSource ReadBinSource(const LevelScale& scale, const std::string& path);

}  // namespace lutorix
