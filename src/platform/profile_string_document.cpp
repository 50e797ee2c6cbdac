#include "platform/profile_string_document.h"

namespace lutorix {
namespace profile {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// `text` without the blanks at its start, or at both ends.
std::string_view TrimLeftView(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimView(std::string_view text) {
  text = TrimLeftView(text);
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Fold(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = FoldCase(c);
  return folded;
}

// A name as lookups take it: blanks around it removed. (The stored names are
// compared as they are.)
std::string_view LookupKey(std::string_view name) { return TrimView(name); }

std::string TrimLeft(const std::string& text) { return std::string(TrimLeftView(text)); }

// The name of item i, for a NameIndex.
auto NamesOfSections(const std::vector<ProfileSection>& sections) {
  return [&sections](std::size_t i) { return std::string_view(sections[i].name); };
}
auto NamesOfLines(const std::vector<ProfileLine>& lines) {
  return [&lines](std::size_t i) { return std::string_view(lines[i].name); };
}

// One non-blank line (already trimmed) of a section.
ProfileLine ParseLine(std::string_view line) {
  ProfileLine parsed;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    parsed.name = line;
    return parsed;
  }
  parsed.name = TrimView(line.substr(0, equals));
  parsed.value = TrimLeftView(line.substr(equals + 1));
  parsed.hasValue = true;
  return parsed;
}

}  // namespace

bool IsProfileBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a'; }

// FNV-1a over the case-folded bytes.
uint32_t NameIndex::Hash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(FoldCase(c));
    hash *= 16777619u;
  }
  return hash;
}

bool NameIndex::SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

ProfileDocument::ProfileDocument() {
  ProfileSection unnamed;
  unnamed.hasHeader = false;
  sections_.push_back(unnamed);
  Reindex();
}

// Works on views of `bytes`: a calibration INI has some 6,000 lines, and each
// is copied once, into its name and value.
ProfileDocument ProfileDocument::Parse(const std::string& bytes) {
  ProfileDocument document;
  std::string_view rest = bytes;
  if (rest.compare(0, 3, kByteOrderMark) == 0) {
    document.byteOrderMark_ = true;
    rest.remove_prefix(3);
  }
  while (!rest.empty()) {
    std::size_t lineEnd = 0;
    while (lineEnd < rest.size() && rest[lineEnd] != '\n' && rest[lineEnd] != '\r') ++lineEnd;
    const std::string_view line = TrimView(rest.substr(0, lineEnd));
    rest.remove_prefix(lineEnd);
    while (!rest.empty() && (rest.front() == '\n' || rest.front() == '\r')) rest.remove_prefix(1);
    if (line.empty()) continue;
    const std::size_t close = line.rfind(']');
    if (line[0] == '[' && close != std::string_view::npos) {
      ProfileSection section;
      section.name = TrimView(line.substr(1, close - 1));
      document.sections_.push_back(std::move(section));
      continue;
    }
    ProfileLine parsed = ParseLine(line);
    // Of consecutive lines without a name ("=v"), only the first is kept.
    std::vector<ProfileLine>& lines = document.sections_.back().lines;
    if (parsed.name.empty() && !lines.empty() && lines.back().name.empty()) continue;
    lines.push_back(std::move(parsed));
  }
  document.Reindex();
  return document;
}

std::string ProfileDocument::Serialize() const {
  std::string text = byteOrderMark_ ? kByteOrderMark : "";
  for (const ProfileSection& section : sections_) {
    if (section.hasHeader) text += "[" + section.name + "]\r\n";
    for (const ProfileLine& line : section.lines) {
      text += line.name;
      if (line.hasValue) text += "=" + line.value;
      text += "\r\n";
    }
  }
  return text;
}

const ProfileSection* ProfileDocument::FindSection(std::string_view section) const {
  const std::size_t found = sectionIndex_.Find(LookupKey(section), NamesOfSections(sections_));
  return found == NameIndex::kNone ? nullptr : &sections_[found];
}

const ProfileLine* ProfileDocument::FindLine(std::string_view section, std::string_view key) const {
  const ProfileSection* found = FindSection(section);
  if (!found) return nullptr;
  const std::size_t line = found->lineIndex.Find(LookupKey(key), NamesOfLines(found->lines));
  return line == NameIndex::kNone ? nullptr : &found->lines[line];
}

std::vector<std::string> ProfileDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const ProfileSection& section : sections_) {
    if (!section.name.empty()) names.push_back(section.name);
  }
  return names;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const ProfileSection* found = FindSection(section)) {
    for (const ProfileLine& line : found->lines) {
      if (line.hasValue && line.name.compare(0, 1, ";") != 0) names.push_back(line.name);
    }
  }
  return names;
}

std::vector<std::string> ProfileDocument::SectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const ProfileSection* found = FindSection(section)) {
    for (const ProfileLine& line : found->lines) {
      if (line.name.compare(0, 1, ";") == 0) continue;
      lines.push_back(line.hasValue ? line.name + "=" + line.value : line.name);
    }
  }
  return lines;
}

ProfileSection* ProfileDocument::FindSectionForEdit(const std::string& section) {
  const std::size_t found = sectionIndex_.Find(LookupKey(section), NamesOfSections(sections_));
  return found == NameIndex::kNone ? nullptr : &sections_[found];
}

// A new section keeps the given name without its leading blanks, as the
// Windows functions store it; blanks after it are dropped when the file is
// read again.
ProfileSection& ProfileDocument::AppendSection(const std::string& section) {
  ProfileSection added;
  added.name = TrimLeft(section);
  sections_.push_back(added);
  Reindex();
  return sections_.back();
}

bool ProfileDocument::SetValue(const std::string& section, const std::string& key,
                               const std::string& value) {
  ProfileSection* target = FindSectionForEdit(section);
  if (!target) target = &AppendSection(section);
  const std::string stored = TrimLeft(value);
  const std::size_t found = target->lineIndex.Find(LookupKey(key), NamesOfLines(target->lines));
  if (found != NameIndex::kNone) {
    ProfileLine& line = target->lines[found];
    if (line.hasValue && line.value == stored) return false;
    line.value = stored;
    line.hasValue = true;
    return true;
  }
  target->lines.push_back(ProfileLine{TrimLeft(key), stored, true});
  Reindex();
  return true;
}

// Deletions compare the names as given, blanks included, as the Windows
// functions do.
bool ProfileDocument::DeleteKey(const std::string& section, const std::string& key) {
  const std::string foldedSection = Fold(section);
  const std::string foldedKey = Fold(key);
  for (ProfileSection& candidate : sections_) {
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

bool ProfileDocument::DeleteSection(const std::string& section) {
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

bool ProfileDocument::ReplaceSection(
    const std::string& section, const std::vector<std::pair<std::string, std::string>>& lines) {
  bool changed = false;
  const std::string folded = Fold(section);
  for (ProfileSection& candidate : sections_) {
    if (Fold(candidate.name) == folded && !candidate.lines.empty()) {
      candidate.lines.clear();
      changed = true;
    }
  }
  for (const auto& [key, value] : lines) {
    ProfileSection* target = FindSectionForEdit(section);
    if (!target) target = &AppendSection(section);
    target->lines.push_back(ProfileLine{TrimLeft(key), TrimLeft(value), true});
    changed = true;
  }
  Reindex();
  return changed;
}

void ProfileDocument::Reindex() {
  sectionIndex_.Build(sections_.size(), NamesOfSections(sections_));
  for (ProfileSection& section : sections_) {
    section.lineIndex.Build(section.lines.size(), NamesOfLines(section.lines));
  }
}

}  // namespace profile
}  // namespace lutorix
