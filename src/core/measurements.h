// What a panel's measurement files give a run: the measurement tables, the
// luminance curves and chromaticity records made from them, the row count
// and panel identifier of a binary source, and the level corrections read
// beside them (LevelCorrections). The readers return one (in a
// MeasurementSource); the computations and writers read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/values.h"

namespace lutorix {

// Level corrections of one white point, in thousandths: [channel][value].
// Value j - 1 acts at grid level j = 1..15; value 15 of key 0's red row is a
// switch of the corrected computation (non-zero: linear balance).
using LevelCorrectionBlock = int16_t[3][kLevelCount];

// Which computation the modes that compute "by mode" (-f without an output
// path, -b, -d) run, as the correction readers set it. The numbers are those
// --info prints as correction_mode.
enum class CorrectionMode : int {
  // The basic computation: no table was loaded, or a binary source's
  // 15-value form (540 or 270 bytes) was.
  kBasic = 0,
  // The corrected computation: a binary source's 16-value form (576 or 288
  // bytes), or an lxCorrections.csv of 8 values a row (entries 0..7 of each
  // row replaced).
  kCorrected = 1,
  // The corrected computation: an lxCorrections.csv of 16 values a row (the
  // whole table replaced).
  kCorrectedWholeCsv = 2,
};

// The level-correction table of a panel and how it was loaded.
struct LevelCorrections {
  // Per white-point key 0..5; 0 where nothing was loaded.
  LevelCorrectionBlock table[6]{};
  CorrectionMode mode = CorrectionMode::kBasic;
  // A table was loaded. Its values act on the ramps of either computation,
  // so this, not the mode, tells whether a calibration computed from the
  // measurements carries corrections.
  bool loaded = false;

  // Whether computation by mode runs the corrected computation.
  bool CorrectedByMode() const { return mode != CorrectionMode::kBasic; }
};

struct Measurements {
  // Row count of a binary source's block; 15 for a complete one.
  int rampRowCount = 15;

  // Measurement tables: x, y, Y per row, row 0 black, 48 values when complete.
  std::vector<double> measWhite, measRed, measGreen, measBlue;
  Curve lumaWhite, lumaRed, lumaGreen, lumaBlue;
  std::vector<Chromaticities> chromaticities;

  // The level corrections read beside them.
  LevelCorrections corrections;

  // The panel identifier given for these measurements on the command line;
  // empty when none was.
  std::string panelId;
};

// What the registry record of a binary source is to hold after a read, in
// the order it is written: "SourceData", the DAT file read or "Template"
// when none opened (a BIN source gives none), then "PNPID", the panel
// identifier, once the tables came out whole. The readers give it; the mode
// that owns the run writes it (WriteSourceRecord).
struct SourceRecord {
  std::optional<std::string> sourceData;
  std::optional<std::string> panelId;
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
  // The registry record of a binary source; nothing for the text readers.
  SourceRecord record;
  // What failed on what; nothing when the read succeeded.
  Failure failure;
  bool ok() const { return failure.what.empty(); }
  // Records a failure and returns false, so a reader can `return read.Fail(...)`.
  bool Fail(const std::string& what, const std::string& subject) {
    return failure.Set(what, subject);
  }
};

}  // namespace lutorix
