#include "lot/tolerances.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "calibration/profile_table.h"
#include "platform/file_io.h"

namespace lutorix {

const ToleranceKey kToleranceKeys[6] = {
    {"white_delta_e", &ProfileTolerances::whiteDeltaE, false},
    {"white_delta_xy", &ProfileTolerances::whiteDeltaXy, false},
    {"mean_grey_delta_e", &ProfileTolerances::meanGreyDeltaE, false},
    {"max_grey_delta_e", &ProfileTolerances::maxGreyDeltaE, false},
    {"gamma_50", &ProfileTolerances::gammaAt50, false},
    {"contrast", &ProfileTolerances::minContrast, true},
};

const PanelToleranceKey kPanelToleranceKeys[8] = {
    {"white_luminance", &PanelTolerances::minWhiteLuminance, true},
    {"black", &PanelTolerances::maxBlack, false},
    {"contrast", &PanelTolerances::minContrast, true},
    {"native_white_x", &PanelTolerances::whiteX, false},
    {"native_white_y", &PanelTolerances::whiteY, false},
    {"native_white_radius", &PanelTolerances::whiteRadius, false},
    {"srgb_coverage", &PanelTolerances::minSrgbCoverage, true},
    {"dci_p3_coverage", &PanelTolerances::minP3Coverage, true},
};

namespace {

constexpr char kAllProfiles[] = "all";
constexpr char kPanelSection[] = "panel";
constexpr std::size_t kMaxToleranceFileSize = 1 << 20;

std::string Trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  const std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

bool IsProfileName(const std::string& name) {
  for (const ProfileInfo& profile : kProfiles) {
    if (name == profile.name) return true;
  }
  return false;
}

// A limit: a decimal number >= 0 written with a point (in any locale), or
// "none" for no limit.
bool ParseLimit(const std::string& text, double* value) {
  if (text == "none") {
    *value = kNoLimit;
    return true;
  }
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, *value, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(*value) && *value >= 0;
}

struct Setting {
  std::string section;
  double ProfileTolerances::*limit;
  double value;
};

}  // namespace

bool IsToleranceKey(const std::string& name) {
  for (const ToleranceKey& key : kToleranceKeys) {
    if (name == key.name) return true;
  }
  for (const PanelToleranceKey& key : kPanelToleranceKeys) {
    if (name == key.name) return true;
  }
  return false;
}

double ShownLimit(double value, bool smallest) { return smallest && value == 0 ? kNoLimit : value; }

std::string LimitText(double value) {
  if (!std::isfinite(value)) return "none";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

namespace {

template <typename Limits, typename Key, std::size_t N>
std::string JoinedLimits(const Limits& limits, const Key (&keys)[N]) {
  std::string text;
  for (const Key& key : keys) {
    if (!text.empty()) text += "; ";
    text += std::string(key.name) + "=" + LimitText(ShownLimit(limits.*key.limit, key.smallest));
  }
  return text;
}

}  // namespace

std::string LimitsText(const ProfileTolerances& limits) {
  return JoinedLimits(limits, kToleranceKeys);
}

std::string LimitsText(const PanelTolerances& limits) {
  return JoinedLimits(limits, kPanelToleranceKeys);
}

ProfileTolerances DefaultTolerances(const std::string& profile) {
  ProfileTolerances limits;
  if (profile == "Full") {
    for (const ToleranceKey& key : kToleranceKeys) limits.*key.limit = kNoLimit;
    limits.minContrast = 0;
  }
  return limits;
}

ProfileTolerances LotTolerances::For(const std::string& profile) const {
  const auto found = byProfile_.find(profile);
  return found != byProfile_.end() ? found->second : DefaultTolerances(profile);
}

bool LotTolerances::Read(Failure& failure, const std::string& path) {
  // A tolerances file is a few hundred bytes: one many times larger is none.
  std::vector<uint8_t> bytes;
  if (const FileResult read = ReadFilePrefix(path, kMaxToleranceFileSize + 1, &bytes); !read) {
    return failure.Set(read.With("cannot read the tolerances file"), path);
  }
  if (bytes.size() > kMaxToleranceFileSize) {
    return failure.Set(
        "the tolerances file is larger than " + std::to_string(kMaxToleranceFileSize) + " bytes",
        path);
  }
  if (Parse(failure, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    return true;
  failure.subject = path;
  return false;
}

bool LotTolerances::Parse(Failure& failure, const std::string& text) {
  std::vector<Setting> settings;
  PanelTolerances panelLimits = panel_;
  std::string section;
  std::size_t begin = 0;
  for (int number = 1; begin < text.size(); ++number) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') {
        return failure.Set(where + "a section line ends in ]: " + line, "");
      }
      section = Trim(line.substr(1, line.size() - 2));
      if (section != kAllProfiles && section != kPanelSection && !IsProfileName(section)) {
        return failure.Set(where + "unknown profile (a profile's name, all or panel): " + section,
                           "");
      }
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      return failure.Set(where + "expected key = value: " + line, "");
    }
    if (section.empty()) {
      return failure.Set(where + "a key before the first [section]: " + line, "");
    }
    const std::string name = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    const bool panel = section == kPanelSection;
    const ToleranceKey* key = nullptr;
    const PanelToleranceKey* panelKey = nullptr;
    if (panel) {
      for (const PanelToleranceKey& k : kPanelToleranceKeys) {
        if (name == k.name) panelKey = &k;
      }
    } else {
      for (const ToleranceKey& k : kToleranceKeys) {
        if (name == k.name) key = &k;
      }
    }
    if (!key && !panelKey) {
      return failure.Set(where + (panel ? "unknown key of [panel]: " : "unknown key: ") + name, "");
    }
    double limit = 0;
    if (!ParseLimit(value, &limit)) {
      return failure.Set(where + name + " is not a number >= 0 (with a point) or none: " + value,
                         "");
    }
    // The window's centre is a point, not a limit: "none" there would fail
    // every panel (native_white_radius = none lifts the window).
    if (panel && limit == kNoLimit &&
        (panelKey->limit == &PanelTolerances::whiteX ||
         panelKey->limit == &PanelTolerances::whiteY)) {
      return failure.Set(
          where + name + " is the window's centre, a number >= 0 (with a point): " + value, "");
    }
    // No limit on a smallest value is a smallest of 0.
    if ((panel ? panelKey->smallest : key->smallest) && limit == kNoLimit) limit = 0;
    if (panel) {
      panelLimits.*panelKey->limit = limit;
    } else {
      settings.push_back({section, key->limit, limit});
    }
  }
  // [all] first, wherever it stands; then each profile's own section.
  for (const ProfileInfo& profile : kProfiles) {
    ProfileTolerances limits = For(profile.name);
    for (const Setting& s : settings) {
      if (s.section == kAllProfiles) limits.*s.limit = s.value;
    }
    for (const Setting& s : settings) {
      if (s.section == profile.name) limits.*s.limit = s.value;
    }
    byProfile_[profile.name] = limits;
  }
  panel_ = panelLimits;
  return true;
}

}  // namespace lutorix
