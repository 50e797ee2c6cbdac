#include "input/csv_mistakes.h"

#include "input/number_prefix.h"

namespace lutorix {

namespace {

constexpr std::size_t kFieldCount = 6;
constexpr const char kUtf8Mark[] = "\xEF\xBB\xBF";

std::size_t CountInFields(const std::vector<std::string>& fields, char c) {
  std::size_t count = 0;
  for (const std::string& field : fields) {
    for (char f : field) count += f == c;
  }
  return count;
}

std::size_t TotalLength(const std::vector<std::string>& fields) {
  std::size_t length = 0;
  for (const std::string& field : fields) length += field.size();
  return length;
}

// UTF-16 puts a zero byte beside every ASCII character (a third of the bytes
// and more, whatever the line holds); its byte-order mark is FF FE or FE FF.
bool LooksLikeUtf16(const std::vector<std::string>& fields, bool firstLine) {
  const std::size_t zeros = CountInFields(fields, '\0');
  if (zeros >= 2 && 3 * zeros >= TotalLength(fields)) return true;
  const std::string& first = fields.front();
  return firstLine && (first.rfind("\xFF\xFE", 0) == 0 || first.rfind("\xFE\xFF", 0) == 0);
}

// What TokeniseCsv leaves of a CR is a line end of text whose lines end in
// CR alone (an old Mac export): its lines run together into one.
bool HoldsLoneCr(const std::vector<std::string>& fields) { return CountInFields(fields, '\r') > 0; }

// Text, not binary junk: no control character but the tab.
bool IsText(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    for (char c : field) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    }
  }
  return true;
}

// Six fields with `separator` between them give five of it and more.
bool SeparatedBy(const std::vector<std::string>& fields, char separator) {
  return CountInFields(fields, separator) >= kFieldCount - 1;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A field with text where a number belongs: a column name.
bool IsWord(std::string field) {
  if (field.rfind(kUtf8Mark, 0) == 0) field.erase(0, sizeof kUtf8Mark - 1);
  if (ScanDecimalPrefix(field).status != PrefixStatus::kNone) return false;
  for (char c : field) {
    if (IsLetter(c)) return true;
  }
  return false;
}

bool AnyWord(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (IsWord(field)) return true;
  }
  return false;
}

// A spreadsheet that quotes every field: "0.3127".
bool AnyQuoted(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    const std::size_t first = field.find_first_not_of(" \t");
    if (first != std::string::npos && field[first] == '"') return true;
  }
  return false;
}

// The first field after six without text that holds text (a column of
// notes), or fields.size().
std::size_t ExtraTextColumn(const std::vector<std::string>& fields) {
  if (fields.size() <= kFieldCount) return fields.size();
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (IsWord(fields[i])) return fields.size();
  }
  for (std::size_t i = kFieldCount; i < fields.size(); ++i) {
    if (IsWord(fields[i])) return i;
  }
  return fields.size();
}

// A field as a message shows it: at most some twenty characters.
std::string Shown(const std::string& field) {
  constexpr std::size_t kShown = 20;
  return field.size() <= kShown ? field : field.substr(0, kShown) + "...";
}

// "0,3127" read with commas between fields gives more fields than six, all
// of them digits (no number holds a point).
bool LooksLikeDecimalCommas(const std::vector<std::string>& fields) {
  if (fields.size() <= kFieldCount || fields.size() > 2 * kFieldCount) return false;
  for (const std::string& field : fields) {
    if (field.empty() || field.find_first_not_of("0123456789+- ") != std::string::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string ExplainTextDialect(const std::vector<std::string>& fields, bool firstLine) {
  if (fields.empty()) return "";
  if (LooksLikeUtf16(fields, firstLine)) {
    return "the file is UTF-16 text; save it as UTF-8 or ASCII text";
  }
  if (HoldsLoneCr(fields)) {
    return "lines end in CR alone, as in old Mac text; save the file with CR LF or LF line ends";
  }
  if (!IsText(fields)) return "";
  if (SeparatedBy(fields, ';')) {
    return "fields are separated by semicolons; save the file with commas between fields "
           "and points in numbers";
  }
  if (SeparatedBy(fields, '\t')) {
    return "fields are separated by tabs; save the file with commas between fields";
  }
  if (firstLine && StartsLikeIni(fields.front())) {
    return "the file is INI text, a gm_1.ini perhaps, not comma-separated values; give the CSV "
           "file";
  }
  if (firstLine && AnyWord(fields)) {
    return "the file starts with a header line; remove it";
  }
  if (AnyQuoted(fields)) {
    return "fields are in quotes; save the file with no quotes around fields: 0.3127, not "
           "\"0.3127\"";
  }
  return "";
}

bool StartsLikeIni(const std::string& text) {
  std::size_t at = text.rfind(kUtf8Mark, 0) == 0 ? sizeof kUtf8Mark - 1 : 0;
  at = text.find_first_not_of(" \t\r\n", at);
  return at != std::string::npos && text[at] == '[';
}

std::string ExplainCsvMistake(const std::vector<std::string>& fields, bool firstLine) {
  // Six numbers and then text: not a header, whatever line it is.
  const std::size_t text = IsText(fields) ? ExtraTextColumn(fields) : fields.size();
  if (text < fields.size()) {
    return "expected 6 fields, found " + std::to_string(fields.size()) + ": column " +
           std::to_string(text + 1) + " holds text, \"" + Shown(fields[text]) +
           "\"; save the file with the six columns R,G,B,x,y,Y only";
  }
  const std::string dialect = ExplainTextDialect(fields, firstLine);
  if (!dialect.empty()) return dialect;
  if (LooksLikeDecimalCommas(fields)) {
    return "expected 6 fields, found " + std::to_string(fields.size()) +
           ": decimal commas? write numbers with a point (0.3127)";
  }
  return "";
}

}  // namespace lutorix
