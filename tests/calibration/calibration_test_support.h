// Helpers of the calibration tests: a small reader of gm_1.ini text, line
// splitting of CR LF files, image field access and a working-folder switch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "calibration/ct_dat_image.h"
#include "platform/byte_order.h"

namespace lutorix_test {

struct IniSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> keys;  // in file order

  // The value of the first line with `key`; "" when there is none.
  std::string Value(const std::string& key) const {
    for (const auto& kv : keys) {
      if (kv.first == key) return kv.second;
    }
    return "";
  }
};

// Lines of LF text (no line ends; a final LF closes the last line).
inline std::vector<std::string> SplitLf(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The LF form of bytes from disk; `allCrLf` tells whether every LF had its CR
// and no CR stood alone.
inline std::string FromCrLf(const std::string& bytes, bool* allCrLf) {
  std::string text;
  *allCrLf = true;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') *allCrLf = false;
      continue;
    }
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) *allCrLf = false;
    text.push_back(bytes[i]);
  }
  return text;
}

// Sections in file order; empty lines and lines before the first section are
// skipped, a key line is split at its first "=".
inline std::vector<IniSection> ParseIni(const std::string& lfText) {
  std::vector<IniSection> sections;
  for (const auto& line : SplitLf(lfText)) {
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      sections.push_back({line.substr(1, line.size() - 2), {}});
    } else if (!sections.empty()) {
      const auto eq = line.find('=');
      sections.back().keys.emplace_back(line.substr(0, eq),
                                        eq == std::string::npos ? "" : line.substr(eq + 1));
    }
  }
  return sections;
}

inline const IniSection* FindSection(const std::vector<IniSection>& sections,
                                     const std::string& name) {
  for (const auto& s : sections) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Ramp entry n of channel c (0 Red, 1 Green, 2 Blue) of record p.
inline uint16_t RampEntry(const uint8_t* image, std::size_t p, int c, std::size_t n) {
  return lutorix::LoadLE16(image + lutorix::RecordOffset(p) + lutorix::RampOffset(c) + 2 * n);
}

// Makes `folder` the working folder for the object's lifetime.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace lutorix_test
