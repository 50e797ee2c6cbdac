// The level-correction file lxCorrections.csv: comma-separated integers in
// thousandths, line breaks anywhere between them. Its usual form is 18 lines
// of R values (R = 8 or 16), one line per white-point key 0..5 and channel
// red, green, blue in that order (key 0 red, key 0 green, key 0 blue, key 1
// red, ...); only the order and the count of the values matter.
#pragma once

#include <cstdint>
#include <string>

#include "core/measurements.h"

namespace lutorix {

// A correction value: an optional sign and decimal digits and nothing else,
// in -32768..32767; anything else (" 5", "1.5", "40000") reads as 0.
int16_t ParseCorrectionValue(const std::string& token);

// Reads the file into measurements.levelCorrections: with T values and
// R = T / 18, value n goes to [key][channel][n % R] of the line n / R.
// Entries the file does not reach keep their content, and values that fall
// outside the table (a line longer than 16 values, or past key 5) are
// dropped. T = 144 sets measurements.correctionMode to 1, T = 288 to 2;
// other counts leave it unchanged. False, with nothing changed, when the
// file cannot be read or is larger than kMaxCsvFileSize.
bool ReadLevelCorrectionsCsv(Measurements& measurements, const std::string& path);

// Why the file at `path` would be read as no corrections although it is
// meant to hold them: its values count neither 144 nor 288 and its first
// line shows a spreadsheet dialect (UTF-16, semicolons, tabs, a header
// line); the cause and the fix, or "" (also when it cannot be read).
std::string LevelCorrectionsCsvMistake(const std::string& path);

}  // namespace lutorix
