// The level-correction file lxCorrections.csv: comma-separated integers in
// thousandths, line breaks anywhere between them. Its usual form is 18 lines
// of R values (R = 8 or 16), one line per white-point key 0..5 and channel
// red, green, blue in that order (key 0 red, key 0 green, key 0 blue, key 1
// red, ...); only the order and the count of the values matter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/measurements.h"

namespace lutorix {

// A correction value: an optional sign and decimal digits and nothing else,
// in -32768..32767. False for anything else (" 5", "1.5", "40000").
bool ReadCorrectionValue(const std::string& token, int16_t* value);

// The same, with anything else read as 0.
int16_t ParseCorrectionValue(const std::string& token);

// The mode a file of `valueCount` values sets: kCorrected for 144 (8 a
// row), kCorrectedWholeCsv for 288 (16 a row); none for any other count,
// which the reader refuses.
std::optional<CorrectionMode> CorrectionModeOfCsv(std::size_t valueCount);

// Reads the file at `path` into measurements.corrections.table: with T
// values and R = T / 18, value n goes to [key][channel][n % R] of the line
// n / R, and the entries past R keep their content; the mode becomes
// CorrectionModeOfCsv(T) and `loaded` true. True when the table was
// read, or when there is no file at `path` (nothing changes). A file that
// is there must be a whole table, since one passed over would silently
// change the computation: false, with `failure` set (naming `path`) and
// nothing changed, when it cannot be read, is larger than kMaxCsvFileSize,
// shows a spreadsheet dialect (UTF-16, semicolons, tabs, a header line), holds
// other than 144 or 288 values, or a value that is no whole number
// -32768..32767.
[[nodiscard]] bool ReadLevelCorrectionsCsv(Failure& failure, Measurements& measurements,
                                           const std::string& path);

}  // namespace lutorix
