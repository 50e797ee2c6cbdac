#include "inspect/ini_document.h"

#include <cctype>

namespace lutorix {

namespace {

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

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
  std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int lineNumber = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = Trim(bytes.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == ';') continue;
    const std::size_t close = line.find(']');
    if (line[0] == '[' && close != std::string::npos) {
      sections_.push_back({Trim(line.substr(1, close - 1)), lineNumber, {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      sections_.back().entries.push_back({"", line, false, lineNumber});
    } else {
      sections_.back().entries.push_back({Trim(line.substr(0, equals)),
                                          Unquoted(Trim(line.substr(equals + 1))), true,
                                          lineNumber});
    }
  }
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
