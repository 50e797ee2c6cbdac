#include "platform/profile_string_document.h"

#include <algorithm>

namespace lutorix {
namespace profile {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Fold(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldCase(c);
  return folded;
}

// A name as lookups take it: blanks around it removed. (The stored names are
// compared as they are.)
std::string_view LookupKey(std::string_view name) { return TrimBlanks(name); }

std::string TrimLeft(const std::string& text) { return std::string(TrimLeadingBlanks(text)); }

// The name of item i, for a NameIndex.
auto NamesOfSections(const std::vector<IniFileSection>& sections) {
  return [&sections](std::size_t i) { return std::string_view(sections[i].name); };
}
auto NamesOfLines(const std::vector<IniFileLine>& lines) {
  return [&lines](std::size_t i) { return std::string_view(lines[i].name); };
}

// One non-blank line (already trimmed) of a section.
IniFileLine ParseLine(std::string_view line) {
  const IniLineParts parts = SplitIniLine(line);
  return IniFileLine{parts.name, parts.value, parts.hasValue};
}

}  // namespace

// FNV-1a over the length and the bytes, at most the first and the last
// eight: names of one file share long beginnings ("GammaRamp_..."), and every
// lookup of a read hashes its section name again. Each byte is taken with bit
// 0x20 set, which makes the two cases of a letter alike (and a few other
// pairs, which only costs a comparison).
uint32_t NameIndex::Hash(std::string_view name) {
  uint32_t hash = 2166136261u;
  const auto mix = [&hash](char c) {
    hash ^= static_cast<unsigned char>(c) | 0x20u;
    hash *= 16777619u;
  };
  mix(static_cast<char>(name.size()));
  const std::size_t head = std::min<std::size_t>(name.size(), 8);
  const std::size_t tail = std::min<std::size_t>(name.size() - head, 8);
  for (std::size_t i = 0; i < head; ++i) mix(name[i]);
  for (std::size_t i = name.size() - tail; i < name.size(); ++i) mix(name[i]);
  return hash;
}

bool NameIndex::SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the usual case: written as it is stored
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

IniFileContent::IniFileContent() {
  IniFileSection unnamed;
  unnamed.hasHeader = false;
  sections_.push_back(unnamed);
  Reindex();
}

// Calls `visit` with every non-blank line of `text`, blanks around it removed.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  ForEachIniLine(text, [&visit](std::string_view line, int) { visit(line); });
}

// Two passes over the text: the first counts the lines of each section, so
// that the second stores them without growing their lists step by step (a
// calibration INI has some 6,000 lines; each list would otherwise be copied
// as it grows, and every page a run touches costs time).
IniFileContent IniFileContent::Parse(std::string bytes) {
  return Parse(std::make_shared<const std::string>(std::move(bytes)));
}

IniFileContent IniFileContent::Parse(std::shared_ptr<const std::string> bytes) {
  IniFileContent document;
  std::string_view text = *bytes;
  document.texts_.push_back(std::move(bytes));
  if (text.compare(0, 3, kByteOrderMark) == 0) {
    document.byteOrderMark_ = true;
    text.remove_prefix(3);
  }
  std::vector<std::size_t> lineCounts(1, 0);
  ForEachLine(text, [&lineCounts](std::string_view line) {
    std::string_view name;
    if (IniHeaderName(line, &name)) {
      lineCounts.push_back(0);
    } else {
      ++lineCounts.back();
    }
  });
  document.sections_.reserve(lineCounts.size());
  document.sections_.back().lines.reserve(lineCounts[0]);
  ForEachLine(text, [&document, &lineCounts](std::string_view line) {
    std::string_view name;
    if (IniHeaderName(line, &name)) {
      IniFileSection section;
      section.name = name;
      section.lines.reserve(lineCounts[document.sections_.size()]);
      document.sections_.push_back(std::move(section));
      return;
    }
    IniFileLine parsed = ParseLine(line);
    // Of consecutive lines without a name ("=v"), only the first is kept.
    std::vector<IniFileLine>& lines = document.sections_.back().lines;
    if (parsed.name.empty() && !lines.empty() && lines.back().name.empty()) return;
    lines.push_back(std::move(parsed));
  });
  document.Reindex();
  return document;
}

std::string IniFileContent::Serialize() const {
  std::string text = byteOrderMark_ ? kByteOrderMark : "";
  for (const IniFileSection& section : sections_) {
    if (section.hasHeader) text += "[" + section.name + "]\r\n";
    for (const IniFileLine& line : section.lines) {
      text += line.name;
      if (line.hasValue) {
        text += '=';
        text += line.value;
      }
      text += "\r\n";
    }
  }
  return text;
}

const IniFileSection* IniFileContent::FindSection(std::string_view section) const {
  const std::size_t found = sectionIndex_.Find(LookupKey(section), NamesOfSections(sections_));
  return found == NameIndex::kNone ? nullptr : &sections_[found];
}

const IniFileLine* IniFileContent::FindLine(std::string_view section, std::string_view key) const {
  const IniFileSection* found = FindSection(section);
  if (!found) return nullptr;
  const std::size_t line = found->lineIndex.Find(LookupKey(key), NamesOfLines(found->lines));
  return line == NameIndex::kNone ? nullptr : &found->lines[line];
}

std::vector<std::string> IniFileContent::SectionNames() const {
  std::vector<std::string> names;
  for (const IniFileSection& section : sections_) {
    if (!section.name.empty()) names.push_back(section.name);
  }
  return names;
}

std::vector<std::string> IniFileContent::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const IniFileSection* found = FindSection(section)) {
    for (const IniFileLine& line : found->lines) {
      if (line.hasValue && line.name.compare(0, 1, ";") != 0) names.emplace_back(line.name);
    }
  }
  return names;
}

std::vector<std::string> IniFileContent::SectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const IniFileSection* found = FindSection(section)) {
    for (const IniFileLine& line : found->lines) {
      if (line.name.compare(0, 1, ";") == 0) continue;
      std::string text(line.name);
      if (line.hasValue) {
        text += '=';
        text += line.value;
      }
      lines.push_back(std::move(text));
    }
  }
  return lines;
}

IniFileSection* IniFileContent::FindSectionForEdit(const std::string& section) {
  const std::size_t found = sectionIndex_.Find(LookupKey(section), NamesOfSections(sections_));
  return found == NameIndex::kNone ? nullptr : &sections_[found];
}

// A new section keeps the given name without its leading blanks, as the
// Windows functions store it; blanks after it are dropped when the file is
// read again.
IniFileSection& IniFileContent::AppendSection(const std::string& section) {
  IniFileSection added;
  added.name = TrimLeft(section);
  sections_.push_back(added);
  Reindex();
  return sections_.back();
}

bool IniFileContent::SetValue(const std::string& section, const std::string& key,
                              const std::string& value) {
  IniFileSection* target = FindSectionForEdit(section);
  if (!target) target = &AppendSection(section);
  const std::string stored = TrimLeft(value);
  const std::size_t found = target->lineIndex.Find(LookupKey(key), NamesOfLines(target->lines));
  if (found != NameIndex::kNone) {
    IniFileLine& line = target->lines[found];
    if (line.hasValue && line.value == stored) return false;
    line.value = Keep(stored);
    line.hasValue = true;
    return true;
  }
  target->lines.push_back(IniFileLine{Keep(TrimLeft(key)), Keep(stored), true});
  Reindex();
  return true;
}

// Deletions compare the names as given, blanks included, as the Windows
// functions do.
bool IniFileContent::DeleteKey(const std::string& section, const std::string& key) {
  const std::string foldedSection = Fold(section);
  const std::string foldedKey = Fold(key);
  for (IniFileSection& candidate : sections_) {
    if (Fold(candidate.name) != foldedSection) continue;
    for (auto line = candidate.lines.begin(); line != candidate.lines.end(); ++line) {
      if (Fold(line->name) == foldedKey) {
        candidate.lines.erase(line);
        Reindex();
        return true;
      }
    }
  }
  return false;
}

bool IniFileContent::DeleteSection(const std::string& section) {
  const std::string folded = Fold(section);
  for (auto candidate = sections_.begin(); candidate != sections_.end(); ++candidate) {
    if (Fold(candidate->name) == folded) {
      sections_.erase(candidate);
      Reindex();
      return true;
    }
  }
  return false;
}

bool IniFileContent::ReplaceSection(const std::string& section,
                                    const std::vector<std::pair<std::string, std::string>>& lines) {
  bool changed = false;
  const std::string folded = Fold(section);
  for (IniFileSection& candidate : sections_) {
    if (Fold(candidate.name) == folded && !candidate.lines.empty()) {
      candidate.lines.clear();
      changed = true;
    }
  }
  for (const auto& [key, value] : lines) {
    IniFileSection* target = FindSectionForEdit(section);
    if (!target) target = &AppendSection(section);
    target->lines.push_back(IniFileLine{Keep(TrimLeft(key)), Keep(TrimLeft(value)), true});
    changed = true;
  }
  Reindex();
  return changed;
}

std::string_view IniFileContent::Keep(std::string text) {
  texts_.push_back(std::make_shared<const std::string>(std::move(text)));
  return *texts_.back();
}

void IniFileContent::Reindex() {
  sectionIndex_.Build(sections_.size(), NamesOfSections(sections_));
  for (IniFileSection& section : sections_) {
    section.lineIndex.Build(section.lines.size(), NamesOfLines(section.lines));
  }
}

}  // namespace profile
}  // namespace lutorix
