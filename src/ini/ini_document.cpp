#include "ini/ini_document.h"

#include <cctype>
#include <string_view>

#include "platform/ini_lines.h"

namespace lutorix {

namespace {

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

IniDocument::IniDocument(std::string bytes) : text_(std::make_unique<const std::string>(std::move(bytes))) {
  sections_.push_back({"", 0, {}});
  std::string_view text = *text_;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  int lines = 0;
  profile::ForEachIniLine(text, [this, &lines](std::string_view line, int lineNumber) {
    if (++lines > kMaxLines) complete_ = false;
    if (!complete_ || line[0] == ';') return;
    std::string_view name;
    if (profile::IniHeaderName(line, &name)) {
      sections_.push_back({std::string(name), lineNumber, {}});
      return;
    }
    const profile::IniLineParts parts = profile::SplitIniLine(line);
    if (!parts.hasValue) {
      sections_.back().entries.push_back({{}, line, false, lineNumber});
    } else {
      sections_.back().entries.push_back({parts.name, Unquoted(parts.value), true, lineNumber});
    }
  });
}

const IniSection* IniDocument::Find(const std::string& name) const {
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (SameName(sections_[i].name, name)) return &sections_[i];
  }
  return nullptr;
}

const IniEntry* IniDocument::FindKey(const IniSection& section, std::string_view key) {
  for (const IniEntry& entry : section.entries) {
    if (entry.hasEquals && SameName(entry.key, key)) return &entry;
  }
  return nullptr;
}

std::vector<std::string> IniDocument::ListedValues(const IniSection& section) {
  std::vector<std::string> values;
  for (const IniEntry& entry : section.entries) {
    const std::string whole = entry.hasEquals
                                  ? std::string(entry.key) + "=" + std::string(entry.value)
                                  : std::string(entry.value);
    if (whole.find('#') != std::string::npos) continue;
    const std::size_t last = whole.rfind('=');
    values.push_back(last == std::string::npos ? whole : whole.substr(last + 1));
  }
  return values;
}

}  // namespace lutorix
