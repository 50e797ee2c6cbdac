#include "input/level_corrections_csv.h"

#include <boost/lexical_cast.hpp>
#include <cstdint>
#include <vector>

#include "input/csv_mistakes.h"
#include "input/csv_tokens.h"

namespace lutorix {

namespace {

constexpr int kKeyCount = 6;
constexpr int kChannelCount = 3;
constexpr int kRowLength = 16;
constexpr int kRowCount = kKeyCount * kChannelCount;

// Value counts that mark a complete file of 8 or of 16 values a line.
constexpr std::size_t kEightPerRow = kRowCount * 8;
constexpr std::size_t kSixteenPerRow = kRowCount * 16;

}  // namespace

// Converted as a 64-bit number and then checked against the 16-bit range:
// Boost's own 16-bit conversion multiplies in int after promotion and
// overflows (undefined behaviour) on a token such as "/00000". The tokens it
// accepts, and their values, are the same.
int16_t ParseCorrectionValue(const std::string& token) {
  try {
    const long long value = boost::lexical_cast<long long>(token);
    if (value < INT16_MIN || value > INT16_MAX) return 0;
    return static_cast<int16_t>(value);
  } catch (const boost::bad_lexical_cast&) {
    return 0;
  }
}

bool ReadLevelCorrectionsCsv(Measurements& measurements, const std::string& path) {
  std::vector<CsvToken> tokens;
  if (!ReadCsvTokens(path, &tokens)) return false;
  // A spreadsheet saving UTF-8 may start the file with a byte-order mark: it
  // belongs to no value, and left on the first one it would make it 0.
  static const std::string kUtf8Mark = "\xEF\xBB\xBF";
  if (!tokens.empty() && tokens.front().text.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) {
    tokens.front().text.erase(0, kUtf8Mark.size());
  }
  const std::size_t perRow = tokens.size() / kRowCount;
  std::size_t a = 0;  // position in the line
  int c = 0;          // channel
  int k = 0;          // white-point key
  for (const CsvToken& token : tokens) {
    const int16_t value = ParseCorrectionValue(token.text);
    if (k < kKeyCount && a < kRowLength) measurements.levelCorrections[k][c][a] = value;
    if (++a == perRow) {
      a = 0;
      if (++c == kChannelCount) {
        c = 0;
        ++k;
      }
    }
  }
  if (tokens.size() == kEightPerRow) measurements.correctionMode = 1;
  if (tokens.size() == kSixteenPerRow) measurements.correctionMode = 2;
  return true;
}

std::string LevelCorrectionsCsvMistake(const std::string& path) {
  std::vector<CsvToken> tokens;
  if (!ReadCsvTokens(path, &tokens) || tokens.empty()) return "";
  if (tokens.size() == kEightPerRow || tokens.size() == kSixteenPerRow) return "";
  std::vector<std::string> firstLine;
  for (const CsvToken& token : tokens) {
    if (token.line == tokens.front().line) firstLine.push_back(token.text);
  }
  return ExplainTextDialect(firstLine, true);
}

}  // namespace lutorix
