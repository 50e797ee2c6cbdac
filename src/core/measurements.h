// What a panel's measurement files give a run: the measurement tables, the
// luminance curves and chromaticity records made from them, the row count
// and panel identifier of a binary source, and the level corrections read
// beside them. The readers return one (in a MeasurementSource); the
// computations and writers read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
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

// What a reader returns: the measurements it read and what the source says
// about the calibration made from them, which the caller hands to its
// calibration object (TakeMeasurementSource). A failed read keeps what was
// read before the failure.
struct MeasurementSource {
  Measurements measurements;
  // The measurement file read; empty when none opened.
  std::string opened;
  // No measurement file opened: the built-in template stands in.
  bool useTemplate = false;
  // For the calibration object, in the order it is handed them: gm_1.ini's
  // header comment naming the file read, the panel's native gamut (the
  // chromaticity records, once complete) and its name. Each when the source
  // gives it.
  std::optional<std::string> headerComment;
  std::optional<std::vector<Chromaticities>> nativeGamut;
  std::optional<std::string> display;
  // What failed on what; nothing when the read succeeded.
  Failure failure;
  bool ok() const { return failure.what.empty(); }
  // Records a failure and returns false, so a reader can `return read.Fail(...)`.
  bool Fail(const std::string& what, const std::string& subject) {
    return failure.Set(what, subject);
  }
};

}  // namespace lutorix
