// A calibration INI file taken apart line by line, with line numbers, for
// the checks its readers and --info make, by the rules the program's INI
// access follows (the line grammar of
// platform/ini_lines.h): section and key names compared without
// regard to letter case, blanks around names and values dropped, one pair of
// enclosing quotes removed from a value, lines starting with ';' are
// comments, and of two sections or keys of one name the first is the one
// read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lutorix {

// Key and value are views of the text the document keeps.
struct IniEntry {
  std::string_view key;    // empty for a line without '='
  std::string_view value;  // the value read; the whole line for a line without '='
  bool hasEquals;
  int line;  // from 1
};

struct IniSection {
  std::string name;  // "" for lines before the first section
  int line;
  std::vector<IniEntry> entries;
};

class IniDocument {
 public:
  // The most lines taken from a file, comments included (blank lines
  // aside): a calibration INI of eight profiles has some 6,500.
  static constexpr int kMaxLines = 65536;

  // Takes the text apart, as far as its first kMaxLines lines.
  explicit IniDocument(std::string bytes);

  // False when the text has more than kMaxLines lines.
  bool complete() const { return complete_; }

  const std::vector<IniSection>& sections() const { return sections_; }
  // The first section of this name (letter case aside), or null.
  const IniSection* Find(const std::string& name) const;
  // The first entry of `key` in `section`, or null.
  static const IniEntry* FindKey(const IniSection& section, std::string_view key);
  // The values the program lists for a section: every entry whose line holds
  // no '#', in file order, the text after its last '=' (the whole line
  // without one).
  static std::vector<std::string> ListedValues(const IniSection& section);

 private:
  std::unique_ptr<const std::string> text_;  // where the entries' views lie
  std::vector<IniSection> sections_;
  bool complete_ = true;
};

// Letter case aside, equal.
bool SameName(std::string_view a, std::string_view b);

}  // namespace lutorix
