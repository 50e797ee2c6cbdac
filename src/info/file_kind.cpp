#include "info/file_kind.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "calibration/calibration_image.h"
#include "cgats/cgats_text.h"
#include "core/source_kind.h"
#include "input/csv_tokens.h"
#include "lot/tolerances.h"
#include "platform/paths.h"
#include "sourcedata/source_layout.h"

namespace lutorix {

namespace {

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The last part of the path, after the folder.
std::string FileNameOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  return folder.empty() ? path : path.substr(folder.size() + 1);
}

bool HasMagicAt(const std::string& bytes, std::size_t offset) {
  return bytes.size() >= offset + kMagicSize &&
         std::memcmp(bytes.data() + offset, kSourceMagic, kMagicSize) == 0;
}

bool IsCorrectionSize(std::size_t size) {
  return size == kCorrectionFileSize || size == kCorrection15FileSize ||
         size == kHalfCorrectionFileSize || size == kHalfCorrection15FileSize;
}

bool IsIntegerText(const std::string& s) {
  const std::size_t digits = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  return digits < s.size() && s.find_first_not_of("0123456789", digits) == std::string::npos;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

FileKind KindByName(const std::string& path) {
  const std::string name = Lower(FileNameOf(path));
  if (name == "ct.dat") return FileKind::kCtDat;
  const auto either = [&name](const char* a, const char* b) {
    return name == Lower(a) || name == Lower(b);
  };
  if (either(kDatFileNames.measurement, kDatFileNames.fallback)) return FileKind::kDatSource;
  if (either(kBinFileNames.measurement, kBinFileNames.fallback)) return FileKind::kBinSource;
  if (either(kDatFileNames.corrections, kBinFileNames.corrections)) {
    return FileKind::kCorrectionTable;
  }
  if (name == Lower(kCsvFileNames.corrections)) return FileKind::kCorrectionCsv;
  if (EndsWith(name, ".cal")) return FileKind::kCalFile;
  if (EndsWith(name, ".icc") || EndsWith(name, ".icm")) return FileKind::kIccProfile;
  if (EndsWith(name, ".ini")) return FileKind::kCalibrationIni;
  if (EndsWith(name, ".csv")) return FileKind::kMeasurementCsv;
  return FileKind::kUnknown;
}

// Text: no NUL byte and no control characters other than tab and line ends.
bool IsText(const std::string& bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
  });
}

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") + 1 - begin);
}

// True when `take` is true of a line of `bytes` (LF or CR LF ends).
template <typename Take>
bool AnyLine(const std::string& bytes, Take take) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    if (take(bytes.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

// A line "key = value" whose key a tolerances file sets: no gm_1.ini has
// one.
bool HoldsToleranceKey(const std::string& bytes) {
  return AnyLine(bytes, [](const std::string& line) {
    const std::size_t equals = line.find('=');
    return equals != std::string::npos && IsToleranceKey(Trimmed(line.substr(0, equals)));
  });
}

// A "[station]" section header line: no gm_1.ini or tolerances file has one.
bool HoldsStationSection(const std::string& bytes) {
  return AnyLine(bytes, [](const std::string& line) { return Trimmed(line) == "[station]"; });
}

// The program's own text outputs, by how each begins, and a lot's tolerances
// file: by their names they would pass for a measurement CSV or a gm_1.ini.
FileKind KindOfOwnText(const std::string& bytes) {
  const std::string head = bytes.substr(0, 2048);
  // lot.csv starts with a UTF-8 byte-order mark (an earlier version's did not).
  const std::string lotCsvStart = "panel,source,profile,verdict,";
  const std::size_t mark = head.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  if (head.compare(mark, lotCsvStart.size(), lotCsvStart) == 0) return FileKind::kLotCsv;
  // lot.json: its schema version first, then the run (an earlier
  // version's: the counts, then the panels).
  const bool lotJson =
      Contains(head.substr(0, 64), "\"schema_version\": ") && Contains(head, "\"command_line\": ");
  const bool earlierLotJson = Contains(head, "\"panels\": ") && Contains(head, "\"lot\": [");
  if (head.rfind("{", 0) == 0 && (lotJson || earlierLotJson)) {
    return FileKind::kLotJson;
  }
  // lot.jsonl: one record a line, each starting with the panel.
  if (head.rfind("{\"panel\":", 0) == 0 && Contains(head, "\"options\":") &&
      Contains(head, "\"files\":")) {
    return FileKind::kLotRecords;
  }
  if (head.rfind("<!DOCTYPE html>", 0) == 0) {
    if (Contains(head, "<title>Lot summary</title>")) return FileKind::kLotPage;
    if (Contains(head, "<title>Calibration report</title>")) return FileKind::kReportPage;
  }
  if (IsText(bytes) && HoldsStationSection(bytes)) return FileKind::kStationFile;
  if (IsText(bytes) && HoldsToleranceKey(bytes)) return FileKind::kTolerances;
  return FileKind::kUnknown;
}

FileKind KindByText(const std::string& bytes) {
  if (bytes.compare(0, 4, "CAL\n") == 0 || bytes.compare(0, 5, "CAL\r\n") == 0)
    return FileKind::kCalFile;
  // Markup or JSON that the program did not write holds no measurements.
  const std::size_t opening = bytes.find_first_not_of(" \t\r\n");
  if (opening != std::string::npos && (bytes[opening] == '<' || bytes[opening] == '{'))
    return FileKind::kUnknown;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::string line = bytes.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos && line[first] == '[') return FileKind::kCalibrationIni;
    start = end + 1;
  }
  const std::vector<CsvToken> tokens = TokeniseCsv(bytes);
  if (tokens.empty()) return FileKind::kUnknown;
  // Corrections are integers; a measurement row has three decimals in six
  // fields. A few broken values do not turn corrections into measurements.
  const auto others = std::count_if(tokens.begin(), tokens.end(),
                                    [](const CsvToken& t) { return !IsIntegerText(t.text); });
  const bool integers = 4 * static_cast<std::size_t>(others) < tokens.size();
  return integers ? FileKind::kCorrectionCsv : FileKind::kMeasurementCsv;
}

}  // namespace

FileKind DetectFileKind(const std::string& path, const std::string& bytes) {
  const std::size_t size = bytes.size();
  if (IsCtDatImage(reinterpret_cast<const uint8_t*>(bytes.data()), size)) return FileKind::kCtDat;
  if (size == kDatFileSize && HasMagicAt(bytes, kDatMagic)) return FileKind::kDatSource;
  if (size == kBinFileSize && HasMagicAt(bytes, kBinMagic)) return FileKind::kBinSource;
  // An ICC profile: its signature 'acsp' at offset 36.
  if (size >= 132 && bytes.compare(36, 4, "acsp") == 0) return FileKind::kIccProfile;
  // CGATS text tells itself by its first line; a CAL file is told below.
  const std::string cgats = CgatsIdentifierIn(std::string_view(bytes).substr(0, 4096));
  if (cgats == "CTI1") return FileKind::kCgatsPatches;
  if (!cgats.empty() && cgats != "CAL") return FileKind::kCgatsMeasurements;
  const FileKind own = KindOfOwnText(bytes);
  if (own != FileKind::kUnknown) return own;
  const FileKind named = KindByName(path);
  if (named != FileKind::kUnknown) return named;
  if (HasMagicAt(bytes, kDatMagic)) return FileKind::kDatSource;
  if (HasMagicAt(bytes, kBinMagic)) return FileKind::kBinSource;
  if (!IsText(bytes))
    return IsCorrectionSize(size) ? FileKind::kCorrectionTable : FileKind::kUnknown;
  return KindByText(bytes);
}

const char* FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::kCtDat:
      return "CT.dat";
    case FileKind::kCalibrationIni:
      return "gm_1.ini";
    case FileKind::kDatSource:
      return "DAT source";
    case FileKind::kBinSource:
      return "BIN source";
    case FileKind::kCorrectionTable:
      return "level corrections";
    case FileKind::kMeasurementCsv:
      return "measurement CSV";
    case FileKind::kCorrectionCsv:
      return "level corrections CSV";
    case FileKind::kCalFile:
      return "CAL file";
    case FileKind::kIccProfile:
      return "ICC profile";
    case FileKind::kLotCsv:
      return "lot summary CSV";
    case FileKind::kLotJson:
      return "lot summary JSON";
    case FileKind::kLotPage:
      return "lot summary page";
    case FileKind::kLotRecords:
      return "lot records";
    case FileKind::kStationFile:
      return "station file";
    case FileKind::kReportPage:
      return "calibration report";
    case FileKind::kTolerances:
      return "lot tolerances";
    case FileKind::kCgatsPatches:
      return "CGATS patch list";
    case FileKind::kCgatsMeasurements:
      return "CGATS measurements";
    case FileKind::kUnknown:
      break;
  }
  return "unknown";
}

}  // namespace lutorix
