// --info on the comma-separated inputs: the measurement file and the
// level-correction file lxCorrections.csv.
#include <cctype>
#include <optional>

#include "core/level_scale.h"
#include "info/info_parts.h"
#include "input/csv_tokens.h"
#include "input/level_corrections_csv.h"
#include "input/number_prefix.h"

namespace lutorix {

namespace {

constexpr int kCsvRows = 61;
constexpr int kFields = 6;

// A whole decimal number, blanks around it allowed: what the reader's
// prefix rule reads without dropping anything.
bool IsDecimalText(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t");
  const std::size_t end = text.find_last_not_of(" \t") + 1;
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < end && text[i] == '.') {
    ++i;
    while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == end;
}

// Problems with lines that do not hold `wanted` fields.
ProblemList FieldCountProblems(const std::vector<CsvToken>& tokens, int wanted) {
  ProblemList problems;
  // The tokens come line by line, in the order of the lines.
  for (std::size_t begin = 0, end = 0; begin < tokens.size(); begin = end) {
    while (end < tokens.size() && tokens[end].line == tokens[begin].line) ++end;
    const std::size_t count = end - begin;
    if (count != static_cast<std::size_t>(wanted)) {
      problems.push_back("line " + std::to_string(tokens[begin].line) + ": " +
                         std::to_string(count) + " fields, expected " + std::to_string(wanted));
    }
  }
  return problems;
}

// The drive levels row `row` (0..60) stands for on a grid.
std::array<double, 3> ImpliedLevels(int row, const double* grid) {
  if (row == 0) return {0, 0, 0};
  const int ramp = (row - 1) / 15, k = (row - 1) % 15 + 1;
  const double l = grid[k];
  switch (ramp) {
    case 0:
      return {l, l, l};
    case 1:
      return {l, 0, 0};
    case 2:
      return {0, l, 0};
    default:
      return {0, 0, l};
  }
}

// --info's correction_mode_name of a CSV table.
const char* CsvCorrectionModeName(std::optional<CorrectionMode> mode) {
  if (!mode) return "none: the readers refuse the file";
  if (*mode == CorrectionMode::kCorrected)
    return "8 values a row: entries 0..7 of each row replaced";
  return "16 values a row: the whole table replaced";
}

}  // namespace

void InspectMeasurementCsv(const std::string& bytes, InfoReport* report) {
  const std::vector<CsvToken> tokens = TokeniseCsv(bytes);
  const int rows = static_cast<int>(tokens.size()) / kFields;
  report->doc()["rows"] = rows;
  std::vector<std::string> complete;
  ProblemList numbers, levels8, levels7;
  if (rows < kCsvRows) {
    complete.push_back(std::to_string(rows) + " of 61 rows: the program reads no measurement");
  }
  if (rows > kCsvRows)
    complete.push_back(std::to_string(rows - kCsvRows) + " rows after the 61st are ignored");
  if (tokens.size() % kFields != 0) {
    complete.push_back(std::to_string(tokens.size() % kFields) +
                       " fields left over after the last row");
  }
  InfoMeasurements m;
  std::array<MeasurementRow, 16>* tables[4] = {&m.grey, &m.red, &m.green, &m.blue};
  for (int r = 0; r < rows && r < kCsvRows; ++r) {
    const CsvToken* f = &tokens[static_cast<std::size_t>(r) * kFields];
    MeasurementRow row;
    for (int i = 0; i < 3; ++i) {
      row[i] = ParseDecimalPrefix(f[3 + i].text);
      if (!IsDecimalText(f[3 + i].text)) {
        numbers.push_back("line " + std::to_string(f[3 + i].line) + ": \"" + f[3 + i].text +
                          "\" is not a number; read as " + std::to_string(row[i]));
      }
    }
    if (r == 0) {
      for (auto* table : tables) (*table)[0] = row;
    } else {
      (*tables[(r - 1) / 15])[(r - 1) % 15 + 1] = row;
    }
    // The drive levels are not read, but rows out of order show in them.
    for (const auto& [grid, list] :
         {std::make_pair(kLevelGrid8Bit, &levels8), std::make_pair(kLevelGrid7Bit, &levels7)}) {
      const std::array<double, 3> want = ImpliedLevels(r, grid);
      for (int i = 0; i < 3; ++i) {
        if (ParseDecimalPrefix(f[i].text) != want[i]) {
          list->push_back("line " + std::to_string(f[0].line) + ": " + f[0].text + "," + f[1].text +
                          "," + f[2].text + " where this row stands for " +
                          std::to_string(static_cast<int>(want[0])) + "," +
                          std::to_string(static_cast<int>(want[1])) + "," +
                          std::to_string(static_cast<int>(want[2])));
          break;
        }
      }
    }
  }
  report->Check("rows", complete);
  report->Check("fields", FieldCountProblems(tokens, kFields));
  report->Check("numbers", numbers);
  // Either level grid (8-bit or 7-bit) is fine; the closer one is told.
  report->Check("drive levels", levels7.empty()                   ? levels7
                                : levels7.size() < levels8.size() ? levels7
                                                                  : levels8);
  if (rows >= kCsvRows) DescribeMeasurements(m, RowNames::kCsvRows, report);
}

void InspectCorrectionCsv(const std::string& bytes, InfoReport* report) {
  const std::vector<CsvToken> tokens = TokeniseCsv(bytes);
  const std::size_t total = tokens.size();
  const std::size_t perRow = total / 18;
  report->doc()["values"] = total;
  report->doc()["values_per_row"] = perRow;
  // The reader's correction mode: 1 for 144 values, 2 for 288, else none set.
  const std::optional<CorrectionMode> mode = CorrectionModeOfCsv(total);
  report->doc()["correction_mode"] = mode ? Json(static_cast<int>(*mode)) : Json(nullptr);
  report->doc()["correction_mode_name"] = CsvCorrectionModeName(mode);
  std::vector<std::string> count;
  ProblemList values, range;
  if (total != 144 && total != 288) {
    count.push_back(std::to_string(total) +
                    " values; expected 18 lines of 8 or 16 (144 or 288), so the readers refuse "
                    "the file");
  }
  if (perRow > 16)
    count.push_back(std::to_string(perRow) + " values per row; values past the 16th are dropped");
  Json table = Json::array();
  const char* channels[3] = {"red", "green", "blue"};
  for (std::size_t r = 0; r < 18 && perRow > 0; ++r) {
    Json row = Json::array();
    for (std::size_t v = 0; v < perRow; ++v) {
      const CsvToken& t = tokens[r * perRow + v];
      int16_t value = 0;
      const bool whole = ReadCorrectionValue(t.text, &value);
      row.push_back(value);
      if (!whole) {
        values.push_back("line " + std::to_string(t.line) + ": \"" + t.text +
                         "\" is no whole number -32768..32767; the readers refuse the file");
      } else if (value < -1000 || value > 1000) {
        range.push_back("line " + std::to_string(t.line) + ": " + t.text);
      }
    }
    table.push_back({{"white_point_key", r / 3}, {"channel", channels[r % 3]}, {"values", row}});
  }
  report->doc()["corrections"] = table;
  report->Check("value count", count);
  report->Check("layout",
                perRow == 0 ? ProblemList() : FieldCountProblems(tokens, static_cast<int>(perRow)));
  report->Check("values", values);
  report->Check("value range", range);
}

}  // namespace lutorix
