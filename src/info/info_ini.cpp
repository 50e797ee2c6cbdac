// --info on a calibration INI (gm_1.ini): its values as the program reads
// them into a CT.dat image, and every section, key and value it would pass
// over, default or bend.
#include <cstdio>
#include <map>
#include <set>

#include "calibration/ct_dat_image.h"
#include "calibration/profile_table.h"
#include "ini/ini_text.h"
#include "input/number_prefix.h"
#include "info/ini_document.h"
#include "info/info_parts.h"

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

std::string At(const IniEntry& entry) { return "line " + std::to_string(entry.line); }

std::set<std::string> Lowered(std::initializer_list<std::string> keys) {
  std::set<std::string> set;
  for (std::string k : keys) {
    for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    set.insert(k);
  }
  return set;
}

std::string Lower(std::string k) {
  for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return k;
}

// The keys each kind of section may hold (lower case).
std::set<std::string> KnownKeys(const std::string& kind) {
  if (kind == "NativeGamut") return Lowered({"Rx", "Ry", "Gx", "Gy", "Bx", "By", "Wx", "Wy"});
  if (kind == "Display") return Lowered({"PNPID", "Updated"});
  std::set<std::string> keys;
  if (kind == "list") {
    for (int n = 0; n < 64; ++n) keys.insert("type[" + std::to_string(n) + "]");
  } else if (kind == kMatrixPrefix) {
    keys = Lowered({"Rx", "Ry", "Rz", "Gx", "Gy", "Gz", "Bx", "By", "Bz", "Wx", "Wy", "Wz",
                    "Wp_Offx", "Wp_Offy", "Wp_Offz", "Src", "Out"});
    for (int k = 0; k < 4; ++k) {
      for (int c = 0; c < 3; ++c)
        keys.insert("a" + std::to_string(k) + "[" + std::to_string(c) + "]");
    }
  } else if (kind == kDataPrefix) {
    keys = Lowered({"cbSize", "whtLuminance", "whtX", "whtY", "redX", "redY", "greenX", "greenY",
                    "blueX", "blueY", "gama_A0", "gama_A1", "gama_A2", "gama_A3", "Type"});
  } else if (kind == kRampPrefix) {
    for (const char* channel : kChannelNames) {
      for (int j = 0; j < 256; ++j) keys.insert(Lower(channel) + "[" + std::to_string(j) + "]");
    }
  }
  return keys;
}

struct Findings {
  std::vector<std::string> sections, lists, unknownKeys, duplicateKeys, missingKeys, rampValues,
      identifier, gamut;
};

// The kind of a section for KnownKeys, or "" when the program has no use for
// it. Per-profile sections count only for a listed profile.
std::string KindOf(const std::string& name, const std::vector<std::string>& profiles) {
  for (const char* fixed : {"NativeGamut", "Display"}) {
    if (SameName(name, fixed)) return fixed;
  }
  for (const char* list : kListSections) {
    if (SameName(name, list)) return "list";
  }
  for (const char* prefix : {kMatrixPrefix, kDataPrefix, kRampPrefix}) {
    const std::string p = prefix;
    if (name.size() < p.size() || !SameName(name.substr(0, p.size()), p)) continue;
    for (const std::string& profile : profiles) {
      if (SameName(name.substr(p.size()), profile)) return p;
    }
  }
  return "";
}

void CheckSectionsAndKeys(const IniDocument& ini, const std::vector<std::string>& profiles,
                          Findings* f) {
  std::set<std::string> seen;
  for (const IniSection& s : ini.sections()) {
    const std::string where = s.name.empty() ? "before the first section" : "[" + s.name + "]";
    if (s.name.empty()) {
      for (const IniEntry& e : s.entries)
        f->unknownKeys.push_back(At(e) + ": text before the first section");
      continue;
    }
    if (!seen.insert(Lower(s.name)).second) {
      f->sections.push_back("line " + std::to_string(s.line) + ": " + where +
                            " repeated; only the first is read");
      continue;
    }
    const std::string kind = KindOf(s.name, profiles);
    if (kind.empty()) {
      f->sections.push_back("line " + std::to_string(s.line) + ": unknown section " + where);
      continue;
    }
    const std::set<std::string> known = KnownKeys(kind);
    std::set<std::string> keys;
    for (const IniEntry& e : s.entries) {
      if (!e.hasEquals) {
        f->unknownKeys.push_back(At(e) + " in " + where + ": no '=' in \"" + e.value + "\"");
        continue;
      }
      const std::string key = Lower(e.key);
      if (!known.count(key))
        f->unknownKeys.push_back(At(e) + " in " + where + ": unknown key " + e.key);
      // The program's own matrix sections carry a second Wz.
      if (!keys.insert(key).second && !(kind == kMatrixPrefix && key == "wz")) {
        f->duplicateKeys.push_back(At(e) + " in " + where + ": " + e.key +
                                   " repeated; the first is read");
      }
    }
  }
}

std::array<double, 8> ReadGamut(const IniDocument& ini, Findings* f) {
  std::array<double, 8> gamut;
  const IniSection* s = ini.Find("NativeGamut");
  if (s == nullptr) f->sections.push_back("no [NativeGamut] section");
  for (int i = 0; i < 8; ++i) {
    const IniEntry* e = s ? IniDocument::FindKey(*s, kGamutKeys[i]) : nullptr;
    gamut[i] = kGamutDefaults[i];
    if (e == nullptr) {
      if (s) f->missingKeys.push_back(std::string("[NativeGamut] ") + kGamutKeys[i]);
      continue;
    }
    if (ScanDecimalPrefix(e->value).status != PrefixStatus::kNumber) {
      f->gamut.push_back(At(*e) + ": " + kGamutKeys[i] + " \"" + e->value + "\" is not a number");
    }
    // The reader keeps the value in single precision.
    gamut[i] = static_cast<float>(ParseDecimalPrefix(e->value));
  }
  return gamut;
}

Json ReadIdentifier(const IniDocument& ini, Findings* f) {
  const IniSection* s = ini.Find("Display");
  const IniEntry* e = s ? IniDocument::FindKey(*s, "PNPID") : nullptr;
  if (e == nullptr) {
    if (s == nullptr) f->sections.push_back("no [Display] section");
    f->identifier.push_back("no PNPID; the reader puts in AUO12EF");
    return nullptr;
  }
  if (e->value.empty()) f->identifier.push_back(At(*e) + ": empty PNPID");
  if (e->value.size() >= kPnpIdSize) {
    f->identifier.push_back(At(*e) + ": PNPID of " + std::to_string(e->value.size()) +
                            " characters; CT.dat holds at most 49 with its terminator");
  }
  return e->value;
}

std::vector<std::string> ReadProfileList(const IniDocument& ini, Findings* f) {
  std::vector<std::string> lists[3];
  for (int l = 0; l < 3; ++l) {
    const IniSection* s = ini.Find(kListSections[l]);
    if (s == nullptr) {
      f->sections.push_back(std::string("no [") + kListSections[l] + "] section");
      continue;
    }
    lists[l] = IniDocument::ListedValues(*s);
  }
  for (int l : {0, 2}) {
    if (ini.Find(kListSections[l]) && lists[l] != lists[1]) {
      f->lists.push_back(std::string("[") + kListSections[l] +
                         "] differs from [ColorProfileTypes]");
    }
  }
  return lists[1];
}

// One profile as ReadIniIntoCtImage reads it: a missing or broken ramp entry
// repeats the number read before it, and each entry keeps its low 16 bits.
InfoProfile ReadProfile(const IniDocument& ini, const std::string& name, Findings* f) {
  InfoProfile profile;
  profile.name = name;
  for (const char* prefix : {kMatrixPrefix, kDataPrefix}) {
    if (!ini.Find(prefix + name))
      f->sections.push_back("no [" + std::string(prefix) + name + "] section");
  }
  if (const IniSection* data = ini.Find(kDataPrefix + name)) {
    if (const IniEntry* type = IniDocument::FindKey(*data, "Type"))
      profile.type = ParseIntegerPrefix(type->value);
  }
  const IniSection* ramps = ini.Find(kRampPrefix + name);
  if (ramps == nullptr)
    f->sections.push_back("no [" + std::string(kRampPrefix) + name + "] section");
  // 768 look-ups in one section: index it once, the first of a key winning.
  std::map<std::string, const IniEntry*> index;
  if (ramps != nullptr) {
    for (const IniEntry& e : ramps->entries) {
      if (e.hasEquals) index.emplace(Lower(e.key), &e);
    }
  }
  int carried = 0;
  std::string text;
  for (int c = 0; c < 3; ++c) {
    int missing = 0;
    for (int j = 0; j < 256; ++j) {
      const std::string key = std::string(kChannelNames[c]) + "[" + std::to_string(j) + "]";
      const auto found = index.find(Lower(key));
      const IniEntry* e = found == index.end() ? nullptr : found->second;
      if (e == nullptr) {
        ++missing;
      } else {
        text = e->value;
        int value = 0;
        const bool number = TextToInt(text, &value) && IntToText(value) == text;
        if (!number || value < 0 || value > 65535) {
          f->rampValues.push_back(At(*e) + ": " + name + " " + key + " = \"" + text +
                                  "\" is no whole number 0..65535");
        }
      }
      TextToInt(text, &carried);
      profile.ramps[c].push_back(carried & 0xFFFF);
    }
    if (ramps && missing) {
      f->missingKeys.push_back("[" + std::string(kRampPrefix) + name +
                               "]: " + std::to_string(missing) + " of 256 " + kChannelNames[c] +
                               " entries");
    }
  }
  return profile;
}

}  // namespace

void InspectCalibrationIni(const std::string& bytes, InfoReport* report) {
  const IniDocument ini(bytes);
  Findings f;
  report->doc()["identifier"] = ReadIdentifier(ini, &f);
  const std::array<double, 8> gamut = ReadGamut(ini, &f);
  report->doc()["gamut"] = GamutJson(gamut);
  for (const std::string& problem : GamutProblems(gamut)) f.gamut.push_back(problem);
  const std::vector<std::string> names = ReadProfileList(ini, &f);
  CheckSectionsAndKeys(ini, names, &f);
  std::vector<InfoProfile> profiles;
  for (std::size_t p = 0; p < names.size() && p < kProfileRecordCount; ++p) {
    profiles.push_back(ReadProfile(ini, names[p], &f));
  }
  std::vector<std::string> nameProblems = ProfileNameProblems(names);
  if (names.empty()) nameProblems.push_back("no profiles listed in [ColorProfileTypes]");
  report->Check("identifier", f.identifier);
  report->Check("native gamut", f.gamut);
  report->Check("names", nameProblems);
  report->Check("profile lists", f.lists);
  report->Check("sections", f.sections);
  report->Check("unknown keys", f.unknownKeys);
  report->Check("duplicate keys", f.duplicateKeys);
  report->Check("missing keys", f.missingKeys);
  report->Check("ramp values", f.rampValues);
  DescribeProfiles(profiles, report);
}

}  // namespace lutorix
