#include "input/level_corrections_csv.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <cstdint>
#include <vector>

#include "input/csv_mistakes.h"
#include "input/csv_tokens.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

constexpr int kKeyCount = 6;
constexpr int kChannelCount = 3;
constexpr int kRowCount = kKeyCount * kChannelCount;

// Value counts that mark a complete file of 8 or of 16 values a line.
constexpr std::size_t kEightPerRow = kRowCount * 8;
constexpr std::size_t kSixteenPerRow = kRowCount * 16;

}  // namespace

std::optional<CorrectionMode> CorrectionModeOfCsv(std::size_t valueCount) {
  if (valueCount == kEightPerRow) return CorrectionMode::kCorrected;
  if (valueCount == kSixteenPerRow) return CorrectionMode::kCorrectedWholeCsv;
  return std::nullopt;
}

// Converted as a 64-bit number and then checked against the 16-bit range:
// Boost's own 16-bit conversion multiplies in int after promotion and
// overflows (undefined behaviour) on a token such as "/00000". The tokens it
// accepts, and their values, are the same.
bool ReadCorrectionValue(const std::string& token, int16_t* value) {
  try {
    const long long read = boost::lexical_cast<long long>(token);
    if (read < INT16_MIN || read > INT16_MAX) return false;
    *value = static_cast<int16_t>(read);
    return true;
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
}

int16_t ParseCorrectionValue(const std::string& token) {
  int16_t value = 0;
  return ReadCorrectionValue(token, &value) ? value : 0;
}

namespace {

// What a corrections file holds: its first 289 values (one more than a
// table holds), the number of values on each line that has any, and the
// fields of its first such line.
struct CorrectionsText {
  std::vector<CsvToken> values;
  std::vector<std::size_t> perLine;
  std::vector<std::string> firstLine;
  std::size_t count() const {
    std::size_t total = 0;
    for (std::size_t n : perLine) total += n;
    return total;
  }
};

// What is missing from a file that is no whole table.
std::string MissingFromTable(const CorrectionsText& file) {
  const std::vector<std::size_t>& perLine = file.perLine;
  if (perLine.empty()) {
    return "level-correction file holds no values (a table is 18 lines of 8 or 16 values)";
  }
  const std::size_t n = perLine.front();
  const bool even = std::all_of(perLine.begin(), perLine.end(), [n](std::size_t c) { return c == n; });
  if (even && (n == 8 || n == 16) && perLine.size() < static_cast<std::size_t>(kRowCount)) {
    return "level-correction file incomplete: " + std::to_string(perLine.size()) + " of " +
           std::to_string(kRowCount) + " lines of " + std::to_string(n) + " values (lines " +
           std::to_string(perLine.size() + 1) + " to " + std::to_string(kRowCount) + " missing)";
  }
  const auto count = [](std::size_t number, const char* what) {
    return std::to_string(number) + " " + what + (number == 1 ? "" : "s");
  };
  return "level-correction file is not a whole table: " + count(file.count(), "value") + " in " +
         count(perLine.size(), "line") + ", where a table is 18 lines of 8 or 16 values (144 or 288)";
}

}  // namespace

bool ReadLevelCorrectionsCsv(Failure& failure, Measurements& measurements,
                             const std::string& path) {
  if (!PathExists(path)) return true;
  const std::string tooLarge =
      "level-correction file too large (over " + std::to_string(kMaxCsvFileSize) + " bytes)";
  if (FileSizeOf(path) > static_cast<int64_t>(kMaxCsvFileSize)) return failure.Set(tooLarge, path);
  CorrectionsText file;
  const auto visit = [&file](std::vector<CsvToken>& tokens) {
    if (file.perLine.empty()) {
      for (const CsvToken& token : tokens) file.firstLine.push_back(token.text);
    }
    file.perLine.push_back(tokens.size());
    for (CsvToken& token : tokens) {
      if (file.values.size() > kSixteenPerRow) break;
      file.values.push_back(std::move(token));
    }
    return true;
  };
  const CsvReadFaults faults{"cannot read level-correction file",
                             [](int line) {
                               return "level-correction file line " + std::to_string(line) +
                                      " is longer than " + std::to_string(kMaxCsvLineLength) +
                                      " bytes";
                             },
                             tooLarge};
  if (!ReadCsvLines(failure, path, kMaxCsvFileSize, faults, visit)) return false;
  std::vector<CsvToken>& tokens = file.values;
  // A spreadsheet saving UTF-8 may start the file with a byte-order mark: it
  // belongs to no value, and left on the first one it would make it no number.
  static const std::string kUtf8Mark = "\xEF\xBB\xBF";
  if (!tokens.empty() && tokens.front().text.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) {
    tokens.front().text.erase(0, kUtf8Mark.size());
  }
  const std::size_t total = file.count();
  if (total != kEightPerRow && total != kSixteenPerRow) {
    const std::string dialect = ExplainTextDialect(file.firstLine, true);
    if (!dialect.empty()) return failure.Set("level-correction file not read (" + dialect + ")", path);
    return failure.Set(MissingFromTable(file), path);
  }
  std::vector<int16_t> values(tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!ReadCorrectionValue(tokens[i].text, &values[i])) {
      return failure.Set("level-correction file line " + std::to_string(tokens[i].line) + ": \"" +
                             tokens[i].text + "\" is no whole number -32768..32767",
                         path);
    }
  }
  const std::size_t perRow = tokens.size() / kRowCount;
  for (std::size_t n = 0; n < values.size(); ++n) {
    const std::size_t row = n / perRow;
    measurements.corrections.table[row / kChannelCount][row % kChannelCount][n % perRow] =
        values[n];
  }
  measurements.corrections.mode = *CorrectionModeOfCsv(tokens.size());
  measurements.corrections.loaded = true;
  return true;
}

}  // namespace lutorix
