#include "cgats/cgats_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <set>
#include <system_error>

#include "platform/file_io.h"
#include "platform/local_time.h"

namespace lutorix {

namespace {

// What each kept keyword, field, value and set costs beyond its text: the
// memory bound counts the objects that hold them, not only their bytes.
constexpr std::size_t kKeywordCost = 96;
constexpr std::size_t kFieldCost = 40;
constexpr std::size_t kValueCost = 4;
constexpr std::size_t kSetCost = 4;

// Shown of a token in a fault: enough to recognise it, never a whole line.
constexpr std::size_t kShownTokenLength = 40;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A table's identifier: a capital letter, then capitals, digits and ._/-
// ("CTI3", "CGATS.17", "IT8.7/2"). A title line a spreadsheet put above a
// CSV ("Panel 7", "measurements") is none.
bool IsIdentifier(std::string_view word) {
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (word.empty() || !capital(word[0])) return false;
  return std::all_of(word.begin(), word.end(), [&](char c) {
    return capital(c) || IsDigit(c) || c == '.' || c == '_' || c == '/' || c == '-';
  });
}

// A keyword or field name: a letter or '_', then letters, digits and _./-.
bool IsName(std::string_view word) {
  if (word.empty() || !(IsLetter(word[0]) || word[0] == '_')) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '/' || c == '-';
  });
}

// The words that structure a table; none of them can begin one.
bool IsStructureWord(std::string_view word) {
  return word == "BEGIN_DATA_FORMAT" || word == "END_DATA_FORMAT" || word == "BEGIN_DATA" ||
         word == "END_DATA" || word == "KEYWORD" || word == "NUMBER_OF_FIELDS" ||
         word == "NUMBER_OF_SETS";
}

std::string Shown(std::string_view token) {
  std::string text(token.substr(0, kShownTokenLength));
  if (token.size() > kShownTokenLength) text += "...";
  return "'" + text + "'";
}

// The line's tokens: words separated by blanks or tabs, a double-quoted
// value taken whole (without its quotes), a '#' at the start of a token
// beginning a comment. False, with the fault in failure.what, for a quote
// left open.
bool Tokenise(Failure& failure, std::string_view line, std::vector<std::string_view>* tokens) {
  tokens->clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        return failure.Set("a quoted value has no closing quote", "");
      }
      tokens->push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
      tokens->push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

// The first line that is neither blank nor a comment, as its tokens; empty
// when there is none within `text`.
std::vector<std::string_view> FirstContentLine(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> tokens;
  Failure unquoted;  // a line that does not tokenise: no identifier
  // A CR ends a line here too: a file with an old Mac's line ends is told
  // as CGATS, for the parser to refuse with its fault.
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    if (!Tokenise(unquoted, line, &tokens)) return {};
    if (!tokens.empty()) return tokens;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return {};
}

bool IsWholeNumber(std::string_view text) {
  return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), IsDigit);
}

long long WholeNumber(std::string_view text) {
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string QuotedValue(const std::string& text) {
  std::string value = "\"";
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    value += ch == '"' ? '\'' : u < 0x20 || u == 0x7F ? ' ' : ch;
  }
  return value + "\"";
}

// CGATS's own keywords, which need no KEYWORD declaration.
bool IsStandardKeyword(const std::string& name) {
  static const std::set<std::string> kStandard = {
      "ORIGINATOR", "DESCRIPTOR", "CREATED",           "MANUFACTURER",     "PROD_DATE",
      "SERIAL",     "MATERIAL",   "INSTRUMENTATION",   "MEASUREMENT_SOURCE", "PRINT_CONDITIONS",
      "SAMPLE_BACKING"};
  return kStandard.count(name) != 0;
}

}  // namespace

const CgatsKeyword* CgatsTable::Keyword(std::string_view name) const {
  for (const CgatsKeyword& keyword : keywords) {
    if (keyword.name == name) return &keyword;
  }
  return nullptr;
}

int CgatsTable::Field(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string_view CgatsTable::Value(std::size_t set, std::size_t field) const {
  const std::size_t index = set * fields.size() + field;
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(values_).substr(begin, ends_[index] - begin);
}

void CgatsTable::AddSet(int setLine, const std::vector<std::string_view>& values) {
  for (const std::string_view value : values) {
    values_.append(value.data(), value.size());
    ends_.push_back(static_cast<uint32_t>(values_.size()));
  }
  setLines_.push_back(setLine);
}

bool CgatsParser::Fail(const std::string& what) {
  fault_ = "malformed CGATS line " + std::to_string(std::max(line_, 1)) + " (" + what + ")";
  return false;
}

bool CgatsParser::Keep(std::size_t bytes) {
  textBytes_ += bytes;
  if (textBytes_ <= kMaxCgatsTextBytes) return true;
  return Fail("the tables hold more than " + std::to_string(kMaxCgatsTextBytes) + " bytes");
}

bool CgatsParser::Feed(std::string_view piece) {
  if (!fault_.empty()) return false;
  for (const char c : piece) {
    if (afterCr_) {
      afterCr_ = false;
      if (c != '\n') {
        ++line_;
        return Fail("a carriage return without a line feed: save the file with LF or CR LF line ends");
      }
    }
    if (c == '\r') {
      afterCr_ = true;
      continue;
    }
    if (c == '\n') {
      if (!TakeLine(pending_)) return false;
      pending_.clear();
      continue;
    }
    if (pending_.size() == kMaxCgatsLineBytes) {
      ++line_;
      return Fail("longer than " + std::to_string(kMaxCgatsLineBytes) + " bytes");
    }
    pending_ += c;
  }
  return true;
}

bool CgatsParser::Finish() {
  if (!fault_.empty()) return false;
  if ((afterCr_ || !pending_.empty()) && !TakeLine(pending_)) return false;
  afterCr_ = false;
  pending_.clear();
  switch (part_) {
    case Part::kIdentifier:
      return Fail("the file holds no CGATS table");
    case Part::kHeader:
      return Fail("the file ends before the table's data (BEGIN_DATA)");
    case Part::kFormat:
      return Fail("the file ends inside the data format (no END_DATA_FORMAT)");
    case Part::kData:
      return Fail("the file ends inside the data (no END_DATA): is it cut short?");
    case Part::kAfterData:
      break;
  }
  return true;
}

bool CgatsParser::TakeLine(std::string_view line) {
  ++line_;
  if (line_ == 1) {
    if (line.substr(0, 2) == "\xFF\xFE" || line.substr(0, 2) == "\xFE\xFF") {
      return Fail("the file is UTF-16 text; save it as UTF-8 or ASCII text");
    }
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  }
  for (const char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", u);
      return Fail(std::string("a control character (byte ") + code + "): not a text file");
    }
  }
  std::vector<std::string_view> tokens;
  if (Failure unquoted; !Tokenise(unquoted, line, &tokens)) return Fail(unquoted.what);
  if (tokens.empty()) return true;
  switch (part_) {
    case Part::kIdentifier:
      if (tokens.size() != 1 || !IsIdentifier(tokens[0]) || IsStructureWord(tokens[0])) {
        return Fail("expected the file's identifier (such as CTI3 or CTI1) alone on its first "
                    "line, found " + Shown(line));
      }
      return StartTable(tokens[0]);
    case Part::kHeader:
      return TakeHeaderLine(tokens);
    case Part::kFormat:
      return TakeFormatTokens(tokens, 0);
    case Part::kData:
      return TakeDataLine(tokens);
    case Part::kAfterData:
      // A table begins with its identifier; one that does not takes the one
      // before it.
      if (tokens.size() == 1 && IsIdentifier(tokens[0]) && !IsStructureWord(tokens[0])) {
        return StartTable(tokens[0]);
      }
      if (!StartTable(document_.tables.back().identifier)) return false;
      return TakeHeaderLine(tokens);
  }
  return true;
}

bool CgatsParser::StartTable(std::string_view identifier) {
  if (!Keep(kKeywordCost + identifier.size())) return false;
  CgatsTable table;
  table.identifier = std::string(identifier);
  table.line = line_;
  document_.tables.push_back(std::move(table));
  declaredFields_ = -1;
  declaredSets_ = -1;
  part_ = Part::kHeader;
  return true;
}

bool CgatsParser::TakeHeaderLine(const std::vector<std::string_view>& tokens) {
  CgatsTable& table = document_.tables.back();
  const std::string_view name = tokens[0];
  if (name == "BEGIN_DATA_FORMAT") {
    if (!table.fields.empty()) return Fail("a second data format in one table");
    table.formatLine = line_;
    part_ = Part::kFormat;
    return TakeFormatTokens(tokens, 1);
  }
  if (name == "BEGIN_DATA") {
    if (tokens.size() > 1) return Fail("text after BEGIN_DATA");
    if (table.fields.empty()) {
      return Fail("BEGIN_DATA before the data format (BEGIN_DATA_FORMAT ... END_DATA_FORMAT)");
    }
    if (declaredFields_ >= 0 && static_cast<std::size_t>(declaredFields_) != table.fields.size()) {
      return Fail("NUMBER_OF_FIELDS is " + std::to_string(declaredFields_) +
                  ", the data format names " + std::to_string(table.fields.size()) + " fields");
    }
    part_ = Part::kData;
    return true;
  }
  if (name == "END_DATA_FORMAT" || name == "END_DATA") {
    return Fail(std::string(name) + " without its BEGIN");
  }
  if (name == "NUMBER_OF_FIELDS" || name == "NUMBER_OF_SETS") {
    if (tokens.size() != 2 || !IsWholeNumber(tokens[1])) {
      return Fail(std::string(name) + " needs a whole number, found " +
                  (tokens.size() < 2 ? std::string("none") : Shown(tokens[1])));
    }
    (name == "NUMBER_OF_FIELDS" ? declaredFields_ : declaredSets_) = WholeNumber(tokens[1]);
    return true;
  }
  if (!IsName(name)) {
    return Fail("expected a keyword, found " + Shown(name) +
                " (data before BEGIN_DATA, or a line of another format?)");
  }
  if (tokens.size() < 2) return Fail("keyword " + Shown(name) + " has no value");
  if (name == "KEYWORD") return true;  // a declaration: the keyword's own line follows
  std::string value(tokens[1]);
  for (std::size_t i = 2; i < tokens.size(); ++i) value += " " + std::string(tokens[i]);
  if (!Keep(kKeywordCost + name.size() + value.size())) return false;
  table.keywords.push_back({std::string(name), std::move(value), line_});
  return true;
}

bool CgatsParser::TakeFormatTokens(const std::vector<std::string_view>& tokens, std::size_t first) {
  CgatsTable& table = document_.tables.back();
  for (std::size_t i = first; i < tokens.size(); ++i) {
    if (tokens[i] == "END_DATA_FORMAT") {
      if (i + 1 != tokens.size()) return Fail("text after END_DATA_FORMAT");
      if (table.fields.empty()) return Fail("the data format names no field");
      part_ = Part::kHeader;
      return true;
    }
    if (!IsName(tokens[i]) || IsStructureWord(tokens[i])) {
      return Fail("expected a field name, found " + Shown(tokens[i]));
    }
    if (table.Field(tokens[i]) >= 0) return Fail("field " + Shown(tokens[i]) + " named twice");
    if (!Keep(kFieldCost + tokens[i].size())) return false;
    table.fields.emplace_back(tokens[i]);
  }
  return true;
}

bool CgatsParser::TakeDataLine(const std::vector<std::string_view>& tokens) {
  CgatsTable& table = document_.tables.back();
  if (tokens[0] == "END_DATA") {
    if (tokens.size() > 1) return Fail("text after END_DATA");
    if (declaredSets_ >= 0 && static_cast<std::size_t>(declaredSets_) != table.SetCount()) {
      return Fail("NUMBER_OF_SETS is " + std::to_string(declaredSets_) + ", the table holds " +
                  std::to_string(table.SetCount()) + " sets");
    }
    part_ = Part::kAfterData;
    return true;
  }
  if (tokens.size() != table.fields.size()) {
    return Fail("expected " + std::to_string(table.fields.size()) + " values, one for each field, found " +
                std::to_string(tokens.size()));
  }
  std::size_t bytes = kSetCost;
  for (const std::string_view token : tokens) bytes += token.size() + kValueCost;
  if (!Keep(bytes)) return false;
  table.AddSet(line_, tokens);
  return true;
}

bool ParseCgatsText(Failure& failure, std::string_view text, CgatsDocument* document) {
  CgatsParser parser;
  if (!parser.Feed(text) || !parser.Finish()) return failure.Set(parser.Fault(), "");
  *document = std::move(parser.Document());
  return true;
}

bool ReadCgatsFile(Failure& failure, const std::string& path, CgatsDocument* document) {
  const int64_t size = FileSizeOf(path);
  if (size > static_cast<int64_t>(kMaxCgatsFileSize)) {
    return failure.Set(
        "CGATS file too large (over " + std::to_string(kMaxCgatsFileSize) + " bytes)", path);
  }
  CgatsParser parser;
  std::size_t total = 0;
  bool tooLarge = false;
  const FileResult read = ReadFileInPieces(path, [&](const char* data, std::size_t got) {
    total += got;
    if (total > kMaxCgatsFileSize) {
      tooLarge = true;
      return false;
    }
    return parser.Feed(std::string_view(data, got));
  });
  if (!read) return failure.Set(read.With("cannot read measurement file"), path);
  if (tooLarge) {
    return failure.Set(
        "CGATS file too large (over " + std::to_string(kMaxCgatsFileSize) + " bytes)", path);
  }
  if (!parser.Finish()) return failure.Set(parser.Fault(), path);
  *document = std::move(parser.Document());
  return true;
}

bool LooksLikeCgats(std::string_view text) {
  const std::vector<std::string_view> tokens = FirstContentLine(text);
  return tokens.size() == 1 && IsIdentifier(tokens[0]) && !IsStructureWord(tokens[0]);
}

std::string CgatsIdentifierIn(std::string_view text) {
  return LooksLikeCgats(text) ? std::string(FirstContentLine(text)[0]) : std::string();
}

std::string CgatsIdentifierOf(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, 4096, &bytes)) return "";
  return CgatsIdentifierIn(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool ParseCgatsNumber(std::string_view text, double* value) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t body = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  if (i != text.size()) return false;
  // from_chars takes a minus sign but no plus sign.
  const std::size_t start = text[0] == '+' ? body : 0;
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), *value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

CgatsWriter::CgatsWriter(std::string identifier) : identifier_(std::move(identifier)) {}

void CgatsWriter::Keyword(const std::string& name, const std::string& value) {
  if (!IsStandardKeyword(name)) keywords_ += "KEYWORD \"" + name + "\"\n";
  keywords_ += name + " " + QuotedValue(value) + "\n";
}

void CgatsWriter::Fields(const std::vector<std::string>& names) { fields_ = names; }

void CgatsWriter::Set(const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) sets_ += (i ? " " : "") + values[i];
  sets_ += "\n";
  ++setCount_;
}

std::string CgatsWriter::Text() const {
  std::string names;
  for (std::size_t i = 0; i < fields_.size(); ++i) names += (i ? " " : "") + fields_[i];
  return identifier_ + "\n\n" + keywords_ + "\nNUMBER_OF_FIELDS " + std::to_string(fields_.size()) +
         "\nBEGIN_DATA_FORMAT\n" + names + "\nEND_DATA_FORMAT\n\nNUMBER_OF_SETS " +
         std::to_string(setCount_) + "\nBEGIN_DATA\n" + sets_ + "END_DATA\n";
}

std::string CgatsTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char buffer[64] = "";
  if (LocalTimeOf(now, &local)) std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y", &local);
  return buffer;
}

std::string ShortestNumber(double value) {
  if (value == 0.0) return "0";  // no "-0"
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace lutorix
