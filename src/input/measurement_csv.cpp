#include "input/measurement_csv.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/source_kind.h"
#include "input/csv_mistakes.h"
#include "input/csv_tokens.h"
#include "input/level_corrections_csv.h"
#include "input/number_prefix.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

constexpr int kRowCount = 61;
constexpr std::size_t kFieldCount = 6;
constexpr std::size_t kFirstMeasuredField = 3;  // fields R, G, B are skipped
constexpr int kRowsPerRamp = 15;
constexpr std::size_t kTableSize = 3 * kLevelCount;  // x, y, Y per grid level
constexpr const char* kDefaultPanelId = "TOS5094";

using Reading = std::array<double, 3>;  // x, y, Y

// Converts one x, y or Y field. The binary measurement formats keep these
// values in single precision, so a value beyond its range is refused along
// with values no double can hold.
bool ReadValue(const std::string& field, const char* name, double* value, std::string* problem) {
  const DecimalPrefix prefix = ScanDecimalPrefix(field);
  if (prefix.status == PrefixStatus::kNone) {
    *problem = std::string(name) + " is not a number";
    return false;
  }
  if (prefix.status == PrefixStatus::kOutOfRange ||
      std::fabs(prefix.value) > std::numeric_limits<float>::max()) {
    *problem = std::string(name) + " is out of range";
    return false;
  }
  *value = prefix.value;
  return true;
}

bool ReadLine(const std::vector<std::string>& fields, Reading* reading, std::string* problem) {
  if (fields.size() != kFieldCount) {
    *problem = "expected 6 fields, found " + std::to_string(fields.size());
    return false;
  }
  static const char* const kNames[3] = {"x", "y", "Y"};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!ReadValue(fields[kFirstMeasuredField + i], kNames[i], &(*reading)[i], problem)) {
      return false;
    }
  }
  return true;
}

// The readings of the first 61 lines that hold fields, or false with the
// failure recorded. The file is read line by line, no further than the line
// that completes them or does not read.
bool ReadRows(MeasurementSource& read, const std::string& path, std::vector<Reading>* rows) {
  std::string problem;
  int malformed = 0;  // the line that does not read
  std::vector<std::string> fields;
  const auto visit = [&](std::vector<CsvToken>& tokens) {
    fields.clear();
    for (CsvToken& token : tokens) fields.push_back(std::move(token.text));
    Reading reading{};
    if (!ReadLine(fields, &reading, &problem)) {
      const std::string mistake = ExplainCsvMistake(fields, rows->empty());
      if (!mistake.empty()) problem = mistake;
      malformed = tokens.front().line;
      return false;
    }
    rows->push_back(reading);
    return rows->size() < kRowCount;
  };
  const CsvReadFaults faults{"cannot read measurement file",
                             [](int line) {
                               return "malformed measurement line " + std::to_string(line) +
                                      " (longer than " + std::to_string(kMaxCsvLineLength) +
                                      " bytes)";
                             },
                             "measurement rows do not end within the first " +
                                 std::to_string(kMaxCsvLeadingBytes) + " bytes"};
  if (Failure failure; !ReadCsvLines(failure, path, kMaxCsvLeadingBytes, faults, visit)) {
    return read.Fail(failure.what, failure.subject);
  }
  if (malformed > 0) {
    return read.Fail(
        "malformed measurement line " + std::to_string(malformed) + " (" + problem + ")", path);
  }
  return true;
}

void Append(std::vector<double>* table, const Reading& reading) {
  table->insert(table->end(), reading.begin(), reading.end());
}

// Row 0 (black) belongs to every table; then 15 rows each of grey, red,
// green and blue.
void StoreRow(Measurements& m, std::size_t row, const Reading& reading) {
  std::vector<double>* const tables[4] = {&m.measWhite, &m.measRed, &m.measGreen, &m.measBlue};
  if (row == 0) {
    for (auto* table : tables) Append(table, reading);
    return;
  }
  Append(tables[(row - 1) / kRowsPerRamp], reading);
}

float ToFloat32(double value) { return static_cast<float>(value); }

// The luminance curves and the chromaticity records, one per grid level.
void BuildLevelTables(const LevelScale& scale, Measurements& m) {
  for (int k = 0; k < kLevelCount; ++k) {
    const std::size_t i = 3 * static_cast<std::size_t>(k);
    const double level = scale.grid[k];
    m.lumaWhite.push_back({level, m.measWhite[i + 2]});
    m.lumaRed.push_back({level, m.measRed[i + 2]});
    m.lumaGreen.push_back({level, m.measGreen[i + 2]});
    m.lumaBlue.push_back({level, m.measBlue[i + 2]});
    m.chromaticities.push_back({ToFloat32(m.measRed[i]), ToFloat32(m.measRed[i + 1]),
                                ToFloat32(m.measGreen[i]), ToFloat32(m.measGreen[i + 1]),
                                ToFloat32(m.measBlue[i]), ToFloat32(m.measBlue[i + 1]),
                                ToFloat32(m.measWhite[i]), ToFloat32(m.measWhite[i + 1])});
  }
}

bool TablesComplete(const Measurements& m) {
  for (const auto* table : {&m.measWhite, &m.measRed, &m.measGreen, &m.measBlue}) {
    if (table->size() != kTableSize) return false;
  }
  return true;
}

}  // namespace

std::string CorrectionsCsvPath(const std::string& path) {
  return CompanionPath(path, kCsvFileNames.corrections);
}

MeasurementSource ReadMeasurementCsv(const LevelScale& scale, const std::string& path,
                                     const std::string& panelId) {
  MeasurementSource read;
  // Every line is checked before any table changes.
  std::vector<Reading> rows;
  if (!ReadRows(read, path, &rows)) return read;
  return MeasurementSourceFromRows(scale, path, panelId, rows);
}

MeasurementSource MeasurementSourceFromRows(const LevelScale& scale, const std::string& path,
                                            const std::string& panelId,
                                            const std::vector<std::array<double, 3>>& rows) {
  MeasurementSource read;
  // A corrections file beside the measurements that is no whole table is
  // refused, not passed over: the computation would silently change.
  Measurements& m = read.measurements;
  if (!ReadLevelCorrectionsCsv(read.failure, m, CorrectionsCsvPath(path))) return read;
  read.opened = path;
  for (std::size_t row = 0; row < rows.size() && row < kRowCount; ++row) StoreRow(m, row, rows[row]);
  if (TablesComplete(m)) BuildLevelTables(scale, m);
  const bool complete = m.chromaticities.size() == static_cast<std::size_t>(kLevelCount);
  if (complete) read.nativeGamut = m.chromaticities;
  read.display = panelId.empty() ? std::string(kDefaultPanelId) : panelId;
  if (!complete) {
    read.Fail("incomplete measurement file: " + std::to_string(rows.size()) + " of 61 rows", path);
  }
  return read;
}

}  // namespace lutorix
