// gm_1.ini as WriteIni composes it: the gathered section texts and ramp lines
// with the built-in default matrix and profile-data bodies.
#include <cstddef>

#include "calibration/calibration_file.h"
#include "calibration/ini_blocks.h"
#include "calibration/profile_table.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

const char kDefaultIniName[] = "gm_1.ini";

const char kMatrixWhiteLines[] =
    "Wx=0.95076\nWy=1.000000\nWz=1.088754\nWz=0.000000\nWp_Offx=0.000000\nWp_Offy=0.000000\n"
    "Wp_Offz=0.000000\nSrc=2\nOut=3\n";

const char kProfileDataHead[] =
    "cbSize=0\nwhtLuminance= 200\nwhtX= 20513\nwhtY= 21561\nredX= 41943\nredY= 21627\n"
    "greenX= 19661\ngreenY= 39322\nblueX= 9830\nblueY= 3932\ngama_A0= 41\ngama_A1= 13230\n"
    "gama_A2= 56\ngama_A3= 2458\n";

namespace {

// Matrix body A; body B lacks its second "Wz" line, body C is B with the
// "Full" profile's own white and Src/Out 16.
constexpr const char* kMatrixHead =
    "Rx=1.000000\nRy=0.000000\nRz=0.000000\nGx=0.000000\nGy=1.000000\nGz=0.000000\n"
    "Bx=0.000000\nBy=0.000000\nBz=1.000000\nA0[0]=31308\nA1[0]=12920\nA2[0]=55\nA3[0]=2400\n"
    "A0[1]=31308\nA1[1]=12920\nA2[1]=55\nA3[1]=2400\nA0[2]=31308\nA1[2]=12920\nA2[2]=55\n"
    "A3[2]=2400\n";
constexpr const char* kMatrixTailA = kMatrixWhiteLines;
constexpr const char* kMatrixTailB =
    "Wx=0.95076\nWy=1.000000\nWz=1.088754\nWp_Offx=0.000000\nWp_Offy=0.000000\n"
    "Wp_Offz=0.000000\nSrc=2\nOut=3\n";
constexpr const char* kMatrixTailC =
    "Wx=0.950197\nWy=1.000000\nWz=1.086547\nWp_Offx=0.000000\nWp_Offy=0.000000\n"
    "Wp_Offz=0.000000\nSrc=16\nOut=16\n";

struct DefaultBlocks {
  const char* matrixTail;
  const char* typeLine;
};

// Per profile 0..7; "Rec.709" and "Full" have a space before their Type.
constexpr DefaultBlocks kDefaultBlocks[kKavexProfileCount] = {
    {kMatrixTailA, "Type=0\n"},  {kMatrixTailA, "Type=4\n"},  {kMatrixTailA, "Type=5\n"},
    {kMatrixTailB, "Type= 2\n"}, {kMatrixTailC, "Type= 3\n"}, {kMatrixTailA, "Type=0\n"},
    {kMatrixTailA, "Type=0\n"},  {kMatrixTailA, "Type=0\n"},
};

std::string ListSection(const std::string& header, const std::vector<std::string>& lines) {
  std::string text = header;
  for (const auto& line : lines) text += line;
  return text + "\n";
}

const std::string& HeaderOr(const std::vector<std::string>& headers, std::size_t i,
                            const std::string& fallback) {
  return i < headers.size() ? headers[i] : fallback;
}

}  // namespace

void CCalibrationFile::ComposeGamutsSection() {
  gamutsText = ListSection(HeaderOr(sectionHeaders, 2, "[Gamuts]\n"), typeLines);
}

void CCalibrationFile::ComposeProfileTypesSection() {
  profileTypesText = ListSection(HeaderOr(sectionHeaders, 3, "[ColorProfileTypes]\n"), typeLines);
}

void CCalibrationFile::ComposeGammaRampsSection() {
  gammaRampsText = ListSection(HeaderOr(sectionHeaders, 4, "[GammaRamps]\n"), typeLines);
}

bool CCalibrationFile::AddDefaultProfileBlocks() {
  for (const auto& blocks : kDefaultBlocks) {
    defaultMatrixBlocks.push_back(std::string(kMatrixHead) + blocks.matrixTail);
    defaultProfileDataBlocks.push_back(std::string(kProfileDataHead) + blocks.typeLine);
  }
  return true;
}

void CCalibrationFile::ComposeIni() {
  ComposeGamutsSection();
  ComposeProfileTypesSection();
  ComposeGammaRampsSection();
  AddDefaultProfileBlocks();

  iniText.clear();
  // Some 12 kB a profile, nearly all of it ramp lines: reserved at once, so
  // the text is not copied as it grows.
  iniText.reserve(14 * 1024 * (profileNames.size() + 1));
  if (!headerComment.empty()) iniText += headerComment + "\n\n";
  for (const std::string* section :
       {&nativeGamutText, &displayText, &gamutsText, &profileTypesText, &gammaRampsText}) {
    iniText += *section;
    iniText += '\n';
  }
  // Three headers per profile from entry 5 on: matrix, profile data, ramps.
  for (std::size_t p = 0; 5 + 3 * p + 2 < sectionHeaders.size() && p < defaultMatrixBlocks.size();
       ++p) {
    matrixText = sectionHeaders[5 + 3 * p] + defaultMatrixBlocks[p];
    iniText += matrixText;
    iniText += '\n';
    profileDataText = sectionHeaders[6 + 3 * p] + defaultProfileDataBlocks[p];
    iniText += profileDataText;
    iniText += '\n';
    rampText = sectionHeaders[7 + 3 * p];
    std::vector<std::string> red, green, blue;
    if (GetRampLines(static_cast<unsigned>(p), red, green, blue)) {
      for (const auto* lines : {&red, &green, &blue}) {
        for (const auto& line : *lines) rampText += line;
      }
    }
    iniText += rampText;
    iniText += '\n';
  }
}

std::string IniTargetOf(const std::string& path) {
  if (path.empty()) return kDefaultIniName;
  return Contains(path, ".ini") ? path : JoinPath(path, kDefaultIniName);
}

bool CCalibrationFile::WriteIni(std::string& path, bool asIs) {
  if (!asIs) ComposeIni();
  if (!path.empty()) path = IniTargetOf(path);
  const std::string target = IniTargetOf(path);
  if (const FileResult written = ReplaceTextFile(target, iniText); !written) {
    return Fail(written.With("cannot write gm_1.ini"), target);
  }
  return true;
}

}  // namespace lutorix
