// CGATS text, the exchange format of colour measurement data that ArgyllCMS
// (.ti1 patch lists, .ti3 measurements, .cal calibrations), DisplayCAL and
// colord read and write. A file holds one or more tables; each begins with
// its identifier on a line of its own ("CTI3"), then keyword lines
// ("NAME value", a value with blanks in double quotes), the names of its
// fields between BEGIN_DATA_FORMAT and END_DATA_FORMAT, and its data sets
// between BEGIN_DATA and END_DATA, one set a line, values separated by blanks.
// A '#' outside quotes starts a comment that runs to the end of the line.
//
// The reader takes what real writers write: keywords declared with KEYWORD
// or not, NUMBER_OF_FIELDS and NUMBER_OF_SETS given or not (when given they
// must agree with the table), LF or CR LF line ends, a UTF-8 byte-order mark.
// It refuses anything else with the line and the fault. Its memory is
// bounded whatever the file: files of more than kMaxCgatsFileSize bytes,
// lines of more than kMaxCgatsLineBytes and tables that would hold more than
// kMaxCgatsTextBytes (their text and what holds it) are refused; a file is
// read in pieces, never whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"

namespace lutorix {

constexpr std::size_t kMaxCgatsFileSize = std::size_t(64) << 20;
constexpr std::size_t kMaxCgatsLineBytes = std::size_t(64) << 10;
// What a whole file's tables may hold: their values, keywords and field
// names, each counted with what holds it.
constexpr std::size_t kMaxCgatsTextBytes = std::size_t(16) << 20;

struct CgatsKeyword {
  std::string name;
  std::string value;  // without its quotes
  int line = 0;
};

class CgatsTable {
 public:
  std::string identifier;  // "CTI3", "CTI1", "CAL", "CGATS.17", ...
  int line = 0;            // the line of its identifier
  std::vector<CgatsKeyword> keywords;
  std::vector<std::string> fields;
  int formatLine = 0;  // the line of its BEGIN_DATA_FORMAT

  // The first keyword called `name`, or null.
  const CgatsKeyword* Keyword(std::string_view name) const;
  // The index of the field called `name`, or -1.
  int Field(std::string_view name) const;

  std::size_t SetCount() const { return setLines_.size(); }
  // The line of data set `set`.
  int SetLine(std::size_t set) const { return setLines_[set]; }
  // Value `field` of data set `set`, without its quotes.
  std::string_view Value(std::size_t set, std::size_t field) const;

  // Appends a data set of fields.size() values read on `line`.
  void AddSet(int setLine, const std::vector<std::string_view>& values);

 private:
  std::string values_;          // every value, one after the other
  std::vector<uint32_t> ends_;  // where each value ends in values_
  std::vector<int> setLines_;
};

struct CgatsDocument {
  std::vector<CgatsTable> tables;
};

// Parses CGATS text fed in pieces of any size: Feed each piece in order,
// then Finish. Each returns false once the text is found malformed; Fault
// then says where and why ("malformed CGATS line 12 (...)").
class CgatsParser {
 public:
  [[nodiscard]] bool Feed(std::string_view piece);
  [[nodiscard]] bool Finish();
  const std::string& Fault() const { return fault_; }
  // The document read so far; complete after Finish succeeded.
  CgatsDocument& Document() { return document_; }

 private:
  enum class Part { kIdentifier, kHeader, kFormat, kData, kAfterData };

  bool TakeLine(std::string_view line);
  bool TakeHeaderLine(const std::vector<std::string_view>& tokens);
  bool TakeFormatTokens(const std::vector<std::string_view>& tokens, std::size_t first);
  bool TakeDataLine(const std::vector<std::string_view>& tokens);
  bool StartTable(std::string_view identifier);
  bool Keep(std::size_t bytes);
  bool Fail(const std::string& what);

  CgatsDocument document_;
  Part part_ = Part::kIdentifier;
  std::string pending_;  // the unfinished line
  bool afterCr_ = false;
  int line_ = 0;
  std::size_t textBytes_ = 0;
  long long declaredFields_ = -1;
  long long declaredSets_ = -1;
  std::string fault_;
};

// Parses CGATS text held whole in memory. False, with the fault
// ("malformed CGATS line N (...)") in failure.what and no subject, when it is
// malformed.
[[nodiscard]] bool ParseCgatsText(Failure& failure, std::string_view text, CgatsDocument* document);

// Reads the CGATS file at `path`. False, with the failure recorded against
// the path, when it cannot be read, is larger than kMaxCgatsFileSize or is
// malformed.
[[nodiscard]] bool ReadCgatsFile(Failure& failure, const std::string& path,
                                 CgatsDocument* document);

// Whether `text`, the beginning of a file, is CGATS: its first line that is
// neither blank nor a comment holds one word, a capital letter followed by
// capitals, digits and ._/- (the identifier). A CSV's first line holds
// commas.
bool LooksLikeCgats(std::string_view text);

// The identifier of the CGATS text that `text` begins, or "" when it is
// none (LooksLikeCgats).
std::string CgatsIdentifierIn(std::string_view text);

// The identifier of the CGATS file at `path` (from its first 4 KiB), or ""
// when it is no CGATS file or cannot be read.
std::string CgatsIdentifierOf(const std::string& path);

// A whole number: digits with an optional sign, in the range of a double
// (NUMBER_OF_SETS, a count, an integer value); or a decimal number in the
// C locale ("-0.5", "1e-3"). False for anything else, "inf" and "nan"
// included.
bool ParseCgatsNumber(std::string_view text, double* value);

// Composes one CGATS table in the form ArgyllCMS writes: the identifier, a
// blank line, the keywords (each that is not one of CGATS's own declared
// first with KEYWORD), the field count and names, the set count and the
// sets, each value as given, separated by one blank. LF line ends.
class CgatsWriter {
 public:
  explicit CgatsWriter(std::string identifier);
  // A keyword and its value, written in double quotes (a '"' in the value
  // becomes '\'', a control character a blank, so the line stays whole).
  void Keyword(const std::string& name, const std::string& value);
  void Fields(const std::vector<std::string>& names);
  void Set(const std::vector<std::string>& values);
  std::string Text() const;

 private:
  std::string identifier_;
  std::string keywords_;
  std::vector<std::string> fields_;
  std::string sets_;
  std::size_t setCount_ = 0;
};

// The current local time as CGATS files give it: "Mon Jan 02 15:04:05 2006".
std::string CgatsTimestamp();

// A number in its shortest form that reads back as the same double
// ("0.1", "95.04700000000001", "-3e-05"), as C++ writes it in any locale.
std::string ShortestNumber(double value);

}  // namespace lutorix
