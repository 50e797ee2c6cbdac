#include "ini/calibration_ini_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include "calibration/ct_dat_image.h"
#include "calibration/profile_table.h"
#include "ini/ini_text.h"
#include "input/number_prefix.h"

namespace lutorix {

namespace {

const char* const kGamutKeys[8] = {"Rx", "Ry", "Gx", "Gy", "Bx", "By", "Wx", "Wy"};
// The reader's defaults for missing native gamut keys.
constexpr double kGamutDefaults[8] = {0.6645, 0.3196, 0.2274, 0.6690,
                                      0.1426, 0.0706, 0.3202, 0.3313};
const char* const kListSections[3] = {"Gamuts", "ColorProfileTypes", "GammaRamps"};
const char* const kMatrixPrefix = "Matrix_";
const char* const kDataPrefix = "ColorProfileData_";
const char* const kRampPrefix = "GammaRamp_";
const char* const kMatrixKeys[] = {"Rx", "Ry", "Rz", "Gx", "Gy", "Gz", "Bx", "By", "Bz",
                                   "Wx", "Wy", "Wz", "Wp_Offx", "Wp_Offy", "Wp_Offz", "Src",
                                   "Out"};
const char* const kDataKeys[] = {"cbSize", "whtLuminance", "whtX",    "whtY",    "redX",
                                 "redY",   "greenX",       "greenY",  "blueX",   "blueY",
                                 "gama_A0", "gama_A1",     "gama_A2", "gama_A3", "Type"};
const char* const kDisplayKeys[] = {"PNPID", "Updated"};
// A value longer than this is shown cut, with "..." after it.
constexpr std::size_t kShownValueLength = 40;

enum class SectionKind { kNone, kNativeGamut, kDisplay, kList, kMatrix, kData, kRamp };

std::string At(int line) { return "line " + std::to_string(line); }

std::string Shown(std::string_view value) {
  return value.size() <= kShownValueLength ? std::string(value)
                                           : std::string(value.substr(0, kShownValueLength)) + "...";
}

std::string Lower(std::string_view name) {
  std::string k(name);
  for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return k;
}

bool StartsWithName(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "<prefix>[n]" (the prefix in any letter case, n in decimal without leading
// zeros) with n below `count`: n, else -1.
int IndexedKey(std::string_view key, std::string_view prefix, int count) {
  const std::size_t open = prefix.size();
  if (key.size() < open + 3 || key.size() > open + 5 || key.back() != ']' || key[open] != '[') {
    return -1;
  }
  for (std::size_t i = 0; i < open; ++i) {
    if (Folded(key[i]) != Folded(prefix[i])) return -1;
  }
  const std::string_view digits = key.substr(open + 1, key.size() - open - 2);
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int n = 0;
  for (char d : digits) {
    if (d < '0' || d > '9') return -1;
    n = 10 * n + (d - '0');
  }
  return n < count ? n : -1;
}

// The channel (0 Red, 1 Green, 2 Blue) and entry of a ramp key such as
// "Red[17]", as the reader looks it up; false for any other key.
bool RampKey(std::string_view key, int* channel, int* entry) {
  if (key.empty()) return false;
  const char first = Folded(key[0]);
  const int c = first == 'r' ? 0 : first == 'g' ? 1 : first == 'b' ? 2 : -1;
  if (c < 0) return false;
  const int j = IndexedKey(key, kChannelNames[c], static_cast<int>(kRampLength));
  if (j < 0) return false;
  *channel = c;
  *entry = j;
  return true;
}

template <std::size_t N>
bool OneOf(std::string_view key, const char* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names),
                     [&key](const char* name) { return SameName(key, name); });
}

bool IsKnownKey(SectionKind kind, std::string_view key) {
  int c = 0;
  int j = 0;
  switch (kind) {
    case SectionKind::kNativeGamut:
      return OneOf(key, kGamutKeys);
    case SectionKind::kDisplay:
      return OneOf(key, kDisplayKeys);
    case SectionKind::kList:
      return IndexedKey(key, "Type", 64) >= 0;
    case SectionKind::kMatrix:
      if (OneOf(key, kMatrixKeys)) return true;
      for (int k = 0; k < 4; ++k) {
        if (IndexedKey(key, "A" + std::to_string(k), 3) >= 0) return true;
      }
      return false;
    case SectionKind::kData:
      return OneOf(key, kDataKeys);
    case SectionKind::kRamp:
      return RampKey(key, &c, &j);
    case SectionKind::kNone:
      break;
  }
  return false;
}

// The kind of a section, kNone when the program has no use for it.
// Per-profile sections count only for a listed profile (`profiles`: the
// names listed, in lower case).
SectionKind KindOf(const std::string& name, const std::set<std::string>& profiles) {
  if (SameName(name, "NativeGamut")) return SectionKind::kNativeGamut;
  if (SameName(name, "Display")) return SectionKind::kDisplay;
  for (const char* list : kListSections) {
    if (SameName(name, list)) return SectionKind::kList;
  }
  const std::pair<const char*, SectionKind> prefixes[3] = {{kMatrixPrefix, SectionKind::kMatrix},
                                                           {kDataPrefix, SectionKind::kData},
                                                           {kRampPrefix, SectionKind::kRamp}};
  for (const auto& [prefix, kind] : prefixes) {
    const std::string p = prefix;
    if (StartsWithName(name, p) && profiles.count(Lower(name.substr(p.size())))) return kind;
  }
  return SectionKind::kNone;
}

// Where a check's findings go, and the first fault the readers refuse.
class Findings {
 public:
  explicit Findings(CalibrationIniCheck* check) : check_(check) {}
  CalibrationIniCheck& check() { return *check_; }
  // `line` 0: the fault lies on no line.
  void Refuse(int line, const std::string& what) {
    if (!check_->refusal.empty()) return;
    check_->refusal = "gm_1.ini" + (line > 0 ? " " + At(line) : std::string()) + ": " + what;
  }

 private:
  CalibrationIniCheck* check_;
};

// The lines of a ramp section by key: the first line of each Red, Green and
// Blue [0..255], null where there is none.
using RampEntries = std::array<std::array<const IniEntry*, kRampLength>, 3>;

// Also indexes the lines of the ramp sections of the profiles read (the
// first eight listed) into `rampEntries`.
void CheckSectionsAndKeys(const IniDocument& ini, Findings* f,
                          std::map<const IniSection*, RampEntries>* rampEntries) {
  CalibrationIniCheck& check = f->check();
  std::set<std::string> profiles;
  for (const std::string& name : check.names) profiles.insert(Lower(name));
  for (std::size_t p = 0; p < check.names.size() && p < kProfileRecordCount; ++p) {
    if (const IniSection* read = ini.Find(kRampPrefix + check.names[p])) (*rampEntries)[read];
  }
  RampEntries unread;  // the lines of a ramp section of a further profile
  std::set<std::string> seen;
  for (const IniSection& s : ini.sections()) {
    const std::string where = s.name.empty() ? "before the first section" : "[" + s.name + "]";
    if (s.name.empty()) {
      for (const IniEntry& e : s.entries)
        check.unknownKeys.push_back(At(e.line) + ": text before the first section");
      continue;
    }
    if (!seen.insert(Lower(s.name)).second) {
      check.sectionProblems.push_back(At(s.line) + ": " + where +
                                      " repeated; only the first is read");
      continue;
    }
    const SectionKind kind = KindOf(s.name, profiles);
    if (kind == SectionKind::kNone) {
      check.sectionProblems.push_back(At(s.line) + ": unknown section " + where);
      continue;
    }
    std::set<std::string> keys;
    RampEntries* ramp = nullptr;
    if (kind == SectionKind::kRamp) {
      const auto indexed = rampEntries->find(&s);
      ramp = indexed != rampEntries->end() ? &indexed->second : &(unread = RampEntries{});
    }
    for (const IniEntry& e : s.entries) {
      if (!e.hasEquals) {
        check.unknownKeys.push_back(At(e.line) + " in " + where + ": no '=' in \"" +
                                    Shown(e.value) + "\"");
        continue;
      }
      int c = 0;
      int j = 0;
      bool repeated = false;
      if (ramp != nullptr && RampKey(e.key, &c, &j)) {
        repeated = (*ramp)[c][j] != nullptr;
        if (!repeated) (*ramp)[c][j] = &e;
      } else {
        if (!IsKnownKey(kind, e.key)) {
          check.unknownKeys.push_back(At(e.line) + " in " + where + ": unknown key " +
                                      Shown(e.key));
        }
        const std::string key = Lower(e.key);
        // The program's own matrix sections carry a second Wz.
        repeated = !keys.insert(key).second && !(kind == SectionKind::kMatrix && key == "wz");
      }
      if (repeated) {
        check.duplicateKeys.push_back(At(e.line) + " in " + where + ": " + Shown(e.key) +
                                      " repeated; the first is read");
      }
    }
  }
}

void ReadGamut(const IniDocument& ini, Findings* f) {
  CalibrationIniCheck& check = f->check();
  const IniSection* s = ini.Find("NativeGamut");
  if (s == nullptr) {
    check.sectionProblems.push_back("no [NativeGamut] section");
    f->Refuse(0, "no [NativeGamut] section");
  }
  for (int i = 0; i < 8; ++i) {
    const IniEntry* e = s ? IniDocument::FindKey(*s, kGamutKeys[i]) : nullptr;
    check.gamut[i] = kGamutDefaults[i];
    if (e == nullptr) {
      if (s) {
        check.missingKeys.push_back(std::string("[NativeGamut] ") + kGamutKeys[i]);
        f->Refuse(s->line, std::string("[NativeGamut] has no ") + kGamutKeys[i]);
      }
      continue;
    }
    if (ScanDecimalPrefix(e->value).status != PrefixStatus::kNumber) {
      check.gamutProblems.push_back(At(e->line) + ": " + kGamutKeys[i] + " \"" + Shown(e->value) +
                                    "\" is not a number");
      f->Refuse(e->line, Shown(e->key) + "=" + Shown(e->value) + " is not a number");
    }
    // The reader keeps the value in single precision.
    check.gamut[i] = static_cast<float>(ParseDecimalPrefix(e->value));
  }
}

void ReadIdentifier(const IniDocument& ini, Findings* f) {
  CalibrationIniCheck& check = f->check();
  const IniSection* s = ini.Find("Display");
  const IniEntry* e = s ? IniDocument::FindKey(*s, "PNPID") : nullptr;
  if (e == nullptr) {
    if (s == nullptr) check.sectionProblems.push_back("no [Display] section");
    check.identifierProblems.push_back("no PNPID; the readers refuse the file");
    if (s) {
      f->Refuse(s->line, "[Display] has no PNPID");
    } else {
      f->Refuse(0, "no [Display] section");
    }
    return;
  }
  check.identifier = std::string(e->value);
  if (e->value.empty()) check.identifierProblems.push_back(At(e->line) + ": empty PNPID");
  if (e->value.size() >= kPnpIdSize) {
    check.identifierProblems.push_back(At(e->line) + ": PNPID of " +
                                       std::to_string(e->value.size()) +
                                       " characters; CT.dat holds at most 49 with its terminator");
  }
}

void ReadProfileList(const IniDocument& ini, Findings* f) {
  CalibrationIniCheck& check = f->check();
  std::vector<std::string> lists[3];
  for (int l = 0; l < 3; ++l) {
    const IniSection* s = ini.Find(kListSections[l]);
    if (s == nullptr) {
      check.sectionProblems.push_back(std::string("no [") + kListSections[l] + "] section");
      continue;
    }
    lists[l] = IniDocument::ListedValues(*s);
  }
  for (int l : {0, 2}) {
    if (ini.Find(kListSections[l]) && lists[l] != lists[1]) {
      check.listProblems.push_back(std::string("[") + kListSections[l] +
                                   "] differs from [ColorProfileTypes]");
    }
  }
  check.names = lists[1];
  if (check.names.empty()) f->Refuse(0, "no profiles listed in [ColorProfileTypes]");
}

// A ramp entry as gm_1.ini holds it: a whole number 0..65535 in plain
// decimal (no sign, no leading zero), as the program writes it; its value
// in `value`.
bool IsRampValue(std::string_view text, int* value) {
  if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0')) return false;
  int n = 0;
  for (char d : text) {
    if (d < '0' || d > '9') return false;
    n = 10 * n + (d - '0');
  }
  if (n > 65535) return false;
  *value = n;
  return true;
}

CalibrationIniProfile ReadProfile(const IniDocument& ini, const std::string& name,
                                  const RampEntries& entries, Findings* f) {
  CalibrationIniCheck& check = f->check();
  CalibrationIniProfile profile;
  profile.name = name;
  for (const char* prefix : {kMatrixPrefix, kDataPrefix}) {
    if (!ini.Find(prefix + name))
      check.sectionProblems.push_back("no [" + std::string(prefix) + name + "] section");
  }
  if (const IniSection* data = ini.Find(kDataPrefix + name)) {
    if (const IniEntry* type = IniDocument::FindKey(*data, "Type"))
      profile.type = ParseIntegerPrefix(type->value);
  }
  const IniSection* ramps = ini.Find(kRampPrefix + name);
  if (ramps == nullptr) {
    check.sectionProblems.push_back("no [" + std::string(kRampPrefix) + name + "] section");
    f->Refuse(0, "no [" + std::string(kRampPrefix) + name + "] section");
  }
  int carried = 0;
  std::string_view text;  // the text read last
  for (int c = 0; c < 3; ++c) {
    int missing = 0;
    for (std::size_t j = 0; j < kRampLength; ++j) {
      const IniEntry* e = entries[c][j];
      if (e == nullptr) {
        ++missing;
        TextToInt(std::string(text), &carried);  // the text read last, again
      } else if (text = e->value; !IsRampValue(text, &carried)) {
        const std::string key = std::string(kChannelNames[c]) + "[" + std::to_string(j) + "]";
        check.rampValues.push_back(At(e->line) + ": " + name + " " + key + " = \"" +
                                   Shown(text) + "\" is no whole number 0..65535");
        f->Refuse(e->line, Shown(e->key) + "=" + Shown(text) + " is no whole number 0..65535");
        TextToInt(std::string(text), &carried);
      }
      profile.ramps[c][j] = static_cast<uint16_t>(carried & 0xFFFF);
    }
    if (ramps && missing) {
      check.missingKeys.push_back("[" + std::string(kRampPrefix) + name +
                                  "]: " + std::to_string(missing) + " of 256 " + kChannelNames[c] +
                                  " entries");
    }
  }
  return profile;
}

// Refuses the first ramp entry in use that a profile's section lacks.
void RefuseMissingEntries(const IniDocument& ini, const CalibrationIniProfile& profile,
                          const RampEntries& entries, Findings* f) {
  const IniSection* ramps = ini.Find(kRampPrefix + profile.name);
  if (ramps == nullptr) return;
  const std::size_t used =
      f->check().levels == RampLevels::kSevenBit ? kSevenBitInputs : kRampLength;
  for (int c = 0; c < 3; ++c) {
    for (std::size_t j = 0; j < used; ++j) {
      if (entries[c][j] != nullptr) continue;
      f->Refuse(ramps->line, "[" + ramps->name + "] has no " + kChannelNames[c] + "[" +
                                  std::to_string(j) + "]");
      return;
    }
  }
}

}  // namespace

CalibrationIniCheck CheckCalibrationIni(const IniDocument& ini) {
  CalibrationIniCheck check;
  Findings f(&check);
  if (!ini.complete()) {
    const std::string most = std::to_string(IniDocument::kMaxLines);
    check.sectionProblems.push_back("more than " + most + " lines; the rest is not read");
    f.Refuse(0, "more than " + most + " lines (a calibration has some 6,500)");
  }
  ReadIdentifier(ini, &f);
  ReadGamut(ini, &f);
  ReadProfileList(ini, &f);
  std::map<const IniSection*, RampEntries> rampEntries;
  CheckSectionsAndKeys(ini, &f, &rampEntries);
  std::vector<RampEntries> entries;
  uint16_t largest = 0;
  for (std::size_t p = 0; p < check.names.size() && p < kProfileRecordCount; ++p) {
    const auto indexed = rampEntries.find(ini.Find(kRampPrefix + check.names[p]));
    entries.push_back(indexed == rampEntries.end() ? RampEntries{} : indexed->second);
    check.profiles.push_back(ReadProfile(ini, check.names[p], entries.back(), &f));
    for (const Ramp& ramp : check.profiles.back().ramps)
      largest = std::max(largest, *std::max_element(ramp.begin(), ramp.end()));
  }
  check.levels = LevelsOfLargestEntry(largest);
  for (std::size_t p = 0; p < check.profiles.size(); ++p) {
    RefuseMissingEntries(ini, check.profiles[p], entries[p], &f);
  }
  return check;
}

}  // namespace lutorix
