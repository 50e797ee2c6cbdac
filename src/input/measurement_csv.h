// The measurement file: one colorimeter reading a line, "R,G,B,x,y,Y", 61
// lines in a fixed order, no header:
//   line 1       black (level 0 on every channel)
//   lines 2-16   grey ramp at the grid levels 1..15 (run.scale.grid)
//   lines 17-31  red ramp, lines 32-46 green ramp, lines 47-61 blue ramp.
// The drive levels R, G, B are implied by the position and not read; x, y
// are CIE chromaticities and Y the luminance in cd/m2. Blank lines are
// skipped and lines after the 61st ignored (and not read: the file may be of
// any size). CR LF and LF read alike.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/level_scale.h"
#include "core/measurements.h"

namespace lutorix {

// Reads the measurement file: the tables measWhite/Red/Green/Blue (row 0 of
// each is the black line), and when all 61 rows are there the luminance
// curves luma* (on the grid of `scale`) and the 16 chromaticity records,
// which are also the native gamut. Names the panel `panelId`, or "TOS5094"
// when it is empty, and loads lxCorrections.csv from the same folder when it
// exists (ReadLevelCorrectionsCsv).
//
// Fails (ok false, with the failure) when the file cannot be read, when its
// 61 lines do not end within kMaxCsvLeadingBytes, when the corrections file
// beside it is there but no whole table, or when it is malformed: one of
// its first 61 non-blank lines has other than six fields, or an x, y or Y
// that does not start with a number or lies beyond single precision; a
// malformed file gives nothing. A well-formed file with fewer than 61 lines
// fails as incomplete after the rows it has were stored, the panel named and
// the corrections loaded.
MeasurementSource ReadMeasurementCsv(const LevelScale& scale, const std::string& path,
                                     const std::string& panelId);

// The measurement source of `rows`, the readings (x, y, Y) of a measurement
// file of `path` in the order of its lines, as ReadMeasurementCsv makes it of
// a well-formed file's first 61 lines: the tables, and when all 61 are there
// the luminance curves and chromaticity records; the panel named; the
// level corrections of lxCorrections.csv beside `path`. Rows past the 61st
// are not taken.
MeasurementSource MeasurementSourceFromRows(const LevelScale& scale, const std::string& path,
                                            const std::string& panelId,
                                            const std::vector<std::array<double, 3>>& rows);

// The level-correction file read with the measurement file `path`:
// lxCorrections.csv in its folder.
std::string CorrectionsCsvPath(const std::string& path);

}  // namespace lutorix
