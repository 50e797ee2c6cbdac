// A calibration INI file taken apart line by line for --info, with the rules
// the program's INI access follows (the line grammar of
// platform/ini_lines.h): section and key names compared without
// regard to letter case, blanks around names and values dropped, one pair of
// enclosing quotes removed from a value, lines starting with ';' are
// comments, and of two sections or keys of one name the first is the one
// read.
#pragma once

#include <string>
#include <vector>

namespace lutorix {

struct IniEntry {
  std::string key;    // empty for a line without '='
  std::string value;  // the value read; the whole line for a line without '='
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
  explicit IniDocument(const std::string& bytes);

  const std::vector<IniSection>& sections() const { return sections_; }
  // The first section of this name (letter case aside), or null.
  const IniSection* Find(const std::string& name) const;
  // The first entry of `key` in `section`, or null.
  static const IniEntry* FindKey(const IniSection& section, const std::string& key);
  // The values the program lists for a section: every entry whose line holds
  // no '#', in file order, the text after its last '=' (the whole line
  // without one).
  static std::vector<std::string> ListedValues(const IniSection& section);

 private:
  std::vector<IniSection> sections_;
};

// Letter case aside, equal.
bool SameName(const std::string& a, const std::string& b);

}  // namespace lutorix
