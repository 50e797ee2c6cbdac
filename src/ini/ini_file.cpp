#include "ini/ini_file.h"

#include <cstring>
#include <vector>

#include "ini/ini_text.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/profile_string.h"

namespace lutorix {

namespace {

// Values are read into 255 characters: at most 254 and a terminator.
constexpr uint32_t kValueSize = 255;
constexpr uint32_t kSectionNamesSize = 4096;
constexpr uint32_t kSectionSize = 20480;

// The NUL-ended items of a list the profile functions returned, up to
// `length`: an item cut off without its NUL (a list that did not fit) is left
// out, and so are empty ones.
std::vector<std::string> SplitList(const char* list, uint32_t length) {
  std::vector<std::string> items;
  std::string item;
  for (uint32_t i = 0; i < length; ++i) {
    if (list[i] != '\0') {
      item.push_back(list[i]);
      continue;
    }
    if (!item.empty()) items.push_back(item);
    item.clear();
  }
  return items;
}

}  // namespace

bool CGMIniFile::FileExists(const std::string& path) { return PathExists(path); }

unsigned CGMIniFile::GetInt(const std::string& section, const std::string& key, int defaultValue) {
  return profile::GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, m_path.c_str());
}

float CGMIniFile::GetFloat(const std::string& section, const std::string& key, float defaultValue) {
  char text[kValueSize] = {};
  profile::GetPrivateProfileStringA(section.c_str(), key.c_str(), FloatToText(defaultValue).c_str(),
                                    text, kValueSize, m_path.c_str());
  float value = defaultValue;
  TextToFloat(text, &value);
  return value;
}

bool CGMIniFile::GetBool(const std::string& section, const std::string& key, bool defaultValue) {
  char text[kValueSize] = {};
  profile::GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue ? "true" : "false",
                                    text, kValueSize, m_path.c_str());
  return std::strstr(text, "true") != nullptr;
}

const char* CGMIniFile::GetString(const std::string& section, const std::string& key,
                                  std::string& value) {
  std::memset(m_value, 0, sizeof m_value);
  profile::GetPrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), m_value,
                                    kValueSize, m_path.c_str());
  value = m_value;
  return m_value;
}

void CGMIniFile::GetSectionNames(std::vector<std::string>& names) {
  std::vector<char> list(kSectionNamesSize);
  const uint32_t length =
      profile::GetPrivateProfileSectionNamesA(list.data(), kSectionNamesSize, m_path.c_str());
  for (const std::string& name : SplitList(list.data(), length)) names.push_back(name);
}

void CGMIniFile::GetSection(const std::string& section, std::vector<std::string>& values) {
  std::vector<char> list(kSectionSize);
  const uint32_t length = profile::GetPrivateProfileSectionA(section.c_str(), list.data(),
                                                             kSectionSize, m_path.c_str());
  for (const std::string& line : SplitList(list.data(), length)) {
    if (Contains(line, "#")) continue;
    const auto equals = line.rfind('=');
    values.push_back(equals == std::string::npos ? line : line.substr(equals + 1));
  }
}

bool CGMIniFile::WriteInt(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, IntToText(value));
}

bool CGMIniFile::WriteFloat(const std::string& section, const std::string& key, float value) {
  return WriteString(section, key, FloatToText(value));
}

bool CGMIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "true" : "false");
}

bool CGMIniFile::WriteString(const std::string& section, const std::string& key,
                             const std::string& value) {
  return profile::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                             m_path.c_str());
}

bool CGMIniFile::WriteSection(const std::string& section, const std::vector<std::string>& lines) {
  // Each line ended by a NUL, the list by a second one. An empty line would
  // end the list early and lose the lines after it; it holds no "=" and would
  // be dropped anyway, so it is left out.
  std::string list;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    list += line;
    list.push_back('\0');
  }
  list.push_back('\0');
  return profile::WritePrivateProfileSectionA(section.c_str(), list.data(), m_path.c_str());
}

std::unique_ptr<CIniFile> OpenProfileIni(const std::string& path) {
  static const char* const kNames[] = {"gm.ini",   "gm_1.ini", "gm_2.ini", "gm_3.ini",
                                       "gm_4.ini", "gm_5.ini", "gm_6.ini", "colorlists.ini"};
  for (const char* name : kNames) {
    if (Contains(path, name)) return std::make_unique<CGMIniFile>(path);
  }
  return nullptr;
}

}  // namespace lutorix
