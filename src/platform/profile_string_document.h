// The parsed form of a profile (INI) file, with the lookup, listing and edit
// rules of the Windows profile-string functions. Used by the POSIX
// implementation of those functions; bytes are taken as they are (8-bit text,
// no character set conversion), letter case is ignored for ASCII letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini_lines.h"

namespace lutorix {
namespace profile {

// One stored line of a section: "name=value" (hasValue), or a line without
// "=" (name only). Comment lines (name starting with ';') are stored like key
// lines, so a rewrite keeps them; the listings leave them out. Name and value
// are views of text the document keeps (the file it was read from, or the
// text of an edit), so that a line costs no copy of its characters.
struct IniFileLine {
  std::string_view name;
  std::string_view value;
  bool hasValue = false;
};

// Finds the first of a list of named items by name, letter case ignored:
// open addressing over the items' positions, four bytes an item. (A map from
// folded names would hold a second copy of every name in a node of its own;
// a calibration INI has some 6,000 lines, and every page a process touches
// costs as much as a few thousand instructions.)
class NameIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Indexes names(0) .. names(count - 1), keeping the first of equal names.
  template <typename NameOf>
  void Build(std::size_t count, NameOf names);
  // The position of the first item named `name`; kNone when there is none.
  template <typename NameOf>
  std::size_t Find(std::string_view name, NameOf names) const;

 private:
  static uint32_t Hash(std::string_view name);
  static bool SameName(std::string_view a, std::string_view b);

  std::vector<uint32_t> slots_;  // position + 1, 0 for an empty slot
};

struct IniFileSection {
  std::string name;
  bool hasHeader = true;  // false only for the lines before the first header
  std::vector<IniFileLine> lines;
  NameIndex lineIndex;  // the lines by name
};

class IniFileContent {
 public:
  // An empty document: only the (empty) section before the first header.
  IniFileContent();

  // Reads file bytes: an optional UTF-8 byte-order mark, lines ended by CR LF,
  // LF or CR alone, blank lines skipped, blanks around every line, name and
  // value removed. The document keeps the bytes (shared, never changed).
  static IniFileContent Parse(std::shared_ptr<const std::string> bytes);
  static IniFileContent Parse(std::string bytes);

  // The file text: the byte-order mark if the file had one, then every
  // section header and line, each ended by CR LF; no blank lines.
  std::string Serialize() const;

  // Lookups ignore blanks around the given names and letter case. Of several
  // sections with the same name only the first is searched, and of several
  // lines with the same name the first is found.
  const IniFileSection* FindSection(std::string_view section) const;
  const IniFileLine* FindLine(std::string_view section, std::string_view key) const;

  // The names of all named sections, in file order, duplicates included.
  std::vector<std::string> SectionNames() const;
  // The names of the key lines (with "=") of a section, comments left out.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // Every line of a section as stored ("name=value" or "name"), comments left
  // out.
  std::vector<std::string> SectionLines(std::string_view section) const;

  // Edits; each returns true when the document changed.
  // Sets the first line `key` of the first section `section` to `value` (its
  // leading blanks removed), appending the section or the line when missing.
  bool SetValue(const std::string& section, const std::string& key, const std::string& value);
  // Deletes the first line named `key` in the sections named `section`.
  bool DeleteKey(const std::string& section, const std::string& key);
  // Deletes the first section named `section` with all its lines.
  bool DeleteSection(const std::string& section);
  // Empties every section named `section`, then appends each (key, value)
  // pair to the first such section (created when missing).
  bool ReplaceSection(const std::string& section,
                      const std::vector<std::pair<std::string, std::string>>& lines);

 private:
  IniFileSection* FindSectionForEdit(const std::string& section);
  IniFileSection& AppendSection(const std::string& section);
  void Reindex();
  // Keeps `text` as long as the document (and its copies) and returns a view.
  std::string_view Keep(std::string text);

  // The texts the lines' views refer to; a copy of the document shares them.
  std::vector<std::shared_ptr<const std::string>> texts_;
  bool byteOrderMark_ = false;
  std::vector<IniFileSection> sections_;
  NameIndex sectionIndex_;  // the sections by name
};

template <typename NameOf>
void NameIndex::Build(std::size_t count, NameOf names) {
  std::size_t size = 8;
  while (size < 2 * count) size *= 2;  // at most half full
  slots_.assign(size, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view name = names(i);
    std::size_t slot = Hash(name) & (size - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (size - 1)) {
      if (SameName(names(slots_[slot] - 1), name)) break;
    }
    if (slots_[slot] == 0) slots_[slot] = static_cast<uint32_t>(i + 1);
  }
}

template <typename NameOf>
std::size_t NameIndex::Find(std::string_view name, NameOf names) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Hash(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    if (SameName(names(slots_[slot] - 1), name)) return slots_[slot] - 1;
  }
  return kNone;
}

}  // namespace profile
}  // namespace lutorix
