// --info on a calibration INI (gm_1.ini): its values as the program reads
// them into a CT.dat image, and every section, key and value it would pass
// over, default or bend (the checks its readers make, ini/calibration_ini_check.h).
#include "ini/calibration_ini_check.h"
#include "ini/ini_document.h"
#include "info/info_parts.h"

namespace lutorix {

void InspectCalibrationIni(const std::string& bytes, InfoReport* report) {
  const CalibrationIniCheck ini = CheckCalibrationIni(IniDocument(bytes));
  report->doc()["identifier"] = ini.identifier ? Json(*ini.identifier) : Json(nullptr);
  report->doc()["gamut"] = GamutJson(ini.gamut);
  std::vector<std::string> gamutProblems = ini.gamutProblems;
  for (const std::string& problem : GamutProblems(ini.gamut)) gamutProblems.push_back(problem);
  std::vector<InfoProfile> profiles;
  for (const CalibrationIniProfile& p : ini.profiles) {
    InfoProfile profile;
    profile.name = p.name;
    profile.type = p.type;
    for (int c = 0; c < 3; ++c) profile.ramps[c].assign(p.ramps[c].begin(), p.ramps[c].end());
    profiles.push_back(profile);
  }
  std::vector<std::string> nameProblems = ProfileNameProblems(ini.names);
  if (ini.names.empty()) nameProblems.push_back("no profiles listed in [ColorProfileTypes]");
  report->Check("identifier", ini.identifierProblems);
  report->Check("native gamut", gamutProblems);
  report->Check("names", nameProblems);
  report->Check("profile lists", ini.listProblems);
  report->Check("sections", ini.sectionProblems);
  report->Check("unknown keys", ini.unknownKeys);
  report->Check("duplicate keys", ini.duplicateKeys);
  report->Check("missing keys", ini.missingKeys);
  report->Check("ramp values", ini.rampValues);
  DescribeProfiles(profiles, report);
}

}  // namespace lutorix
