#include "info/ini_document.h"

#include <cctype>
#include <string_view>

#include "platform/ini_lines.h"

namespace lutorix {

namespace {

std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

IniDocument::IniDocument(const std::string& bytes) {
  sections_.push_back({"", 0, {}});
  std::string_view text = bytes;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  profile::ForEachIniLine(text, [this](std::string_view line, int lineNumber) {
    if (line[0] == ';') return;
    std::string_view name;
    if (profile::IniHeaderName(line, &name)) {
      sections_.push_back({std::string(name), lineNumber, {}});
      return;
    }
    const profile::IniLineParts parts = profile::SplitIniLine(line);
    if (!parts.hasValue) {
      sections_.back().entries.push_back({"", std::string(line), false, lineNumber});
    } else {
      sections_.back().entries.push_back(
          {std::string(parts.name), Unquoted(std::string(parts.value)), true, lineNumber});
    }
  });
}

const IniSection* IniDocument::Find(const std::string& name) const {
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (SameName(sections_[i].name, name)) return &sections_[i];
  }
  return nullptr;
}

const IniEntry* IniDocument::FindKey(const IniSection& section, const std::string& key) {
  for (const IniEntry& entry : section.entries) {
    if (entry.hasEquals && SameName(entry.key, key)) return &entry;
  }
  return nullptr;
}

std::vector<std::string> IniDocument::ListedValues(const IniSection& section) {
  std::vector<std::string> values;
  for (const IniEntry& entry : section.entries) {
    const std::string whole = entry.hasEquals ? entry.key + "=" + entry.value : entry.value;
    if (whole.find('#') != std::string::npos) continue;
    const std::size_t last = whole.rfind('=');
    values.push_back(last == std::string::npos ? whole : whole.substr(last + 1));
  }
  return values;
}

}  // namespace lutorix
