#include "records/station_file.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "calibration/text_format.h"
#include "platform/file_io.h"
#include "platform/ini_lines.h"

namespace lutorix {

namespace {

constexpr std::size_t kMaxStationFileSize = 64 * 1024;

struct Key {
  const char* name;
  std::string StationInfo::*value;
};
constexpr Key kKeys[] = {
    {"name", &StationInfo::name},
    {"instrument", &StationInfo::instrument},
    {"operator", &StationInfo::operatorName},
};

}  // namespace

bool ParseStationText(Failure& failure, const std::string& text, StationInfo* station) {
  std::string_view body = text;
  if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.remove_prefix(3);
  StationInfo read;
  bool inStation = false;
  std::string error;
  profile::ForEachIniLine(body, [&](std::string_view line, int number) {
    if (!error.empty() || line[0] == ';' || line[0] == '#') return;
    const std::string where = "line " + std::to_string(number) + ": ";
    std::string_view section;
    if (profile::IniHeaderName(line, &section)) {
      inStation = section == "station";
      if (!inStation) error = where + "unknown section (only [station]): " + std::string(section);
      return;
    }
    const profile::IniLineParts parts = profile::SplitIniLine(line);
    if (!parts.hasValue) {
      error = where + "expected key = value: " + std::string(line);
      return;
    }
    if (!inStation) {
      error = where + "a key before [station]: " + std::string(line);
      return;
    }
    const Key* key = nullptr;
    for (const Key& k : kKeys) {
      if (parts.name == k.name) key = &k;
    }
    if (!key) {
      error = where + "unknown key (name, instrument or operator): " + std::string(parts.name);
      return;
    }
    const std::string_view value = profile::TrimBlanks(parts.value);
    if (HoldsControlCharacter(std::string(value))) {
      error = where + "the value of " + key->name + " holds a control character";
      return;
    }
    read.*key->value = std::string(value);
  });
  if (!error.empty()) return failure.Set(error, "");
  *station = read;
  return true;
}

bool ReadStationFile(Failure& failure, const std::string& path, StationInfo* station) {
  std::vector<uint8_t> bytes;
  if (const FileResult read = ReadFilePrefix(path, kMaxStationFileSize + 1, &bytes); !read) {
    return failure.Set(read.With("cannot read the station file"), path);
  }
  if (bytes.size() > kMaxStationFileSize) {
    return failure.Set(
        "the station file is larger than " + std::to_string(kMaxStationFileSize) + " bytes", path);
  }
  if (ParseStationText(failure, std::string(bytes.begin(), bytes.end()), station)) return true;
  failure.subject = path;
  return false;
}

}  // namespace lutorix
