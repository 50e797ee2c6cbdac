// What a panel's measurement files give a run: the measurement tables, the
// luminance curves and chromaticity records made from them, the row count
// and panel identifier of a binary source, and the level corrections read
// beside them. The readers fill one; the computations and writers read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/values.h"

namespace lutorix {

struct Measurements {
  // Row count of a binary source's block; 15 for a complete one.
  int rampRowCount = 15;

  // Measurement tables: x, y, Y per row, row 0 black, 48 values when complete.
  std::vector<double> measWhite, measRed, measGreen, measBlue;
  Curve lumaWhite, lumaRed, lumaGreen, lumaBlue;
  std::vector<Chromaticities> chromaticities;

  // Per-level corrections in thousandths: [white-point key][channel][value].
  int16_t levelCorrections[6][3][16]{};
  int correctionMode = 0;  // 0: no table loaded; 1 or 2: a table was loaded

  // The panel identifier given for these measurements on the command line;
  // empty when none was.
  std::string panelId;
};

}  // namespace lutorix
