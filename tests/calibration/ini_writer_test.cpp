#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "calibration/calibration_file.h"
#include "calibration_test_support.h"
#include "platform/paths.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::FromCrLf;
using lutorix_test::ReadFile;
using lutorix_test::SplitLf;
using lutorix_test::TempFolder;
using lutorix_test::WorkingFolder;
using lutorix_test::WriteFile;

const Chromaticities kGamut{0.6476f, 0.3326f, 0.3161f, 0.6151f, 0.1516f, 0.0488f, 0.3039f, 0.3189f};

// A calibration as a measurement mode leaves it: gamut, identifier and the
// 21 computed ramps (ramp r has entry n = r + 256 x n).
void Fill(CCalibrationFile& file) {
  file.SetNativeGamut({kGamut});
  file.SetDisplay("VAR508O");
  for (unsigned r = 0; r < 21; ++r) {
    std::vector<CurvePoint> points;
    for (int n = 0; n < 256; ++n) points.push_back({double(n), double(r + 256 * n)});
    file.SetRamp(r, points);
  }
}

// The file's text with LF line ends; fails the test when a line lacks its CR.
std::string ReadIniText(const std::string& path) {
  bool allCrLf = false;
  const std::string text = FromCrLf(ReadFile(path), &allCrLf);
  EXPECT_TRUE(allCrLf) << path;
  return text;
}

TEST(WriteIni, DefaultBodies) {
  KavexCalibrationFile file;
  ASSERT_TRUE(file.AddDefaultProfileBlocks());
  ASSERT_EQ(file.defaultMatrixBlocks.size(), 8u);
  ASSERT_EQ(file.defaultProfileDataBlocks.size(), 8u);
  const std::size_t matrixSizes[8] = {350, 350, 350, 338, 341, 350, 350, 350};
  const char* typeLines[8] = {"Type=0\n",  "Type=4\n", "Type=5\n", "Type= 2\n",
                              "Type= 3\n", "Type=0\n", "Type=0\n", "Type=0\n"};
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(file.defaultMatrixBlocks[p].size(), matrixSizes[p]) << p;
    const std::string& data = file.defaultProfileDataBlocks[p];
    EXPECT_EQ(data.size(), 180u + std::strlen(typeLines[p])) << p;
    EXPECT_EQ(data.substr(data.size() - std::strlen(typeLines[p])), typeLines[p]);
  }
  EXPECT_NE(file.defaultMatrixBlocks[0].find("Wz=1.088754\nWz=0.000000\n"), std::string::npos);
  EXPECT_EQ(file.defaultMatrixBlocks[3].find("Wz=0.000000"), std::string::npos);
  EXPECT_NE(file.defaultMatrixBlocks[4].find("Wx=0.950197\nWy=1.000000\nWz=1.086547\n"),
            std::string::npos);
  EXPECT_EQ(file.defaultMatrixBlocks[4].substr(file.defaultMatrixBlocks[4].size() - 14),
            "Src=16\nOut=16\n");
  EXPECT_EQ(file.defaultProfileDataBlocks[0],
            "cbSize=0\nwhtLuminance= 200\nwhtX= 20513\nwhtY= 21561\nredX= 41943\nredY= 21627\n"
            "greenX= 19661\ngreenY= 39322\nblueX= 9830\nblueY= 3932\ngama_A0= 41\n"
            "gama_A1= 13230\ngama_A2= 56\ngama_A3= 2458\nType=0\n");
}

TEST(WriteIni, ComposedText) {
  KavexCalibrationFile file;
  Fill(file);
  TempFolder dir;
  std::string path = dir / "out.ini";
  ASSERT_TRUE(file.WriteIni(path, false));
  EXPECT_EQ(path, dir / "out.ini");
  const std::string text = ReadIniText(path);
  EXPECT_EQ(text, file.iniText);

  const std::string start =
      "[NativeGamut]\nRx= 0.6476\nRy= 0.3326\nGx= 0.3161\nGy= 0.6151\nBx= 0.1516\n"
      "By= 0.0488\nWx= 0.3039\nWy= 0.3189\n\n[Display]\nPNPID=VAR508O\nUpdated=1\n\n"
      "[Gamuts]\nType[0]=sRGB (Default)\nType[1]=sRGB Cool\nType[2]=sRGB Warm\n"
      "Type[3]=Rec.709\nType[4]=Full\n";
  EXPECT_EQ(text.substr(0, start.size()), start);
  // Two empty lines after each list section.
  EXPECT_NE(text.find("Type[7]=sRGB 4400k\n\n\n[ColorProfileTypes]\n"), std::string::npos);
  EXPECT_NE(text.find("Type[7]=sRGB 4400k\n\n\n[GammaRamps]\n"), std::string::npos);
  EXPECT_NE(text.find("Type[7]=sRGB 4400k\n\n\n[Matrix_sRGB (Default)]\nRx=1.000000\n"),
            std::string::npos);

  // The 29 section lines in the order of sectionHeaders.
  std::vector<std::string> headers;
  for (const auto& line : SplitLf(text)) {
    if (!line.empty() && line[0] == '[') headers.push_back(line + "\n");
  }
  EXPECT_EQ(headers, file.sectionHeaders);

  // Each profile: matrix body, profile data, then Red, Green, Blue lines.
  EXPECT_NE(text.find("[ColorProfileData_Rec.709]\n" + file.defaultProfileDataBlocks[3] +
                      "\n[GammaRamp_Rec.709]\nRed[0]=18\nRed[1]=274\n"),
            std::string::npos);
  EXPECT_NE(text.find("Red[255]=65298\nGreen[0]=19\n"), std::string::npos);
  EXPECT_NE(text.find("[GammaRamp_Full]\nRed[0]=0\nRed[1]=257\n"), std::string::npos);
  EXPECT_NE(text.find("Blue[255]=65535\n\n[Matrix_sRGB 5600k]\n"), std::string::npos);
  const auto full = text.find("[GammaRamp_Full]\n");
  const auto next = text.find("[Matrix_sRGB 5600k]\n");
  const auto fullLines = SplitLf(text.substr(full, next - full));
  EXPECT_EQ(fullLines.size(), 1u + 768u + 1u);  // header, ramps, empty line

  // The end: the last profile's last Blue line and one empty line.
  const std::string tail = "Blue[255]=" + std::to_string(17 + 256 * 255) + "\n\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  // Composing again gives the same text.
  ASSERT_TRUE(file.WriteIni(path, false));
  EXPECT_EQ(ReadIniText(path), text);
}

TEST(WriteIni, CommentBlockAndSectionsNeverSet) {
  KavexCalibrationFile file;
  file.SetHeaderComment("; one\n; two\n; three\n");
  TempFolder dir;
  std::string path = dir / "gm_1.ini";
  ASSERT_TRUE(file.WriteIni(path, false));
  const std::string bytes = ReadFile(path);
  // The comment, two empty lines, then one empty line for each of the gamut
  // and display sections that were never set.
  const std::string start =
      "; one\r\n; two\r\n; three\r\n\r\n\r\n\r\n\r\n[Gamuts]\r\nType[0]=sRGB ";
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  // Ramps never set: the section holds its header line only.
  const std::string text = ReadIniText(path);
  EXPECT_NE(text.find("[GammaRamp_sRGB (Default)]\n\n[Matrix_sRGB Cool]\n"), std::string::npos);
  const std::string end = "[GammaRamp_sRGB 4400k]\n\n";
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(WriteIni, AsIsWritesTheTextUnchanged) {
  KavexCalibrationFile file;
  file.iniText = "[Only]\nkey=1\n";
  TempFolder dir;
  std::string path = dir / "x.ini";
  ASSERT_TRUE(file.WriteIni(path, true));
  EXPECT_EQ(ReadFile(path), "[Only]\r\nkey=1\r\n");
  EXPECT_EQ(file.iniText, "[Only]\nkey=1\n");
}

TEST(WriteIni, ChoosesTheFile) {
  KavexCalibrationFile file;
  TempFolder dir;
  {
    WorkingFolder here(dir.path());
    std::string empty;
    ASSERT_TRUE(file.WriteIni(empty, false));
    EXPECT_EQ(empty, "");
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "gm_1.ini"));

  // A path without ".ini" is a folder: the caller's string gains the name.
  std::filesystem::create_directory(dir / "out");
  std::string folder = dir / "out";
  ASSERT_TRUE(file.WriteIni(folder, false));
  EXPECT_EQ(folder, JoinPath(dir / "out", "gm_1.ini"));
  EXPECT_EQ(ReadFile(folder), ReadFile(dir / "gm_1.ini"));

  // ".ini" anywhere: the path is used as it is.
  std::string named = dir / "panel.ini.txt";
  ASSERT_TRUE(file.WriteIni(named, false));
  EXPECT_EQ(named, dir / "panel.ini.txt");
  EXPECT_TRUE(std::filesystem::is_regular_file(named));
}

TEST(WriteIni, FailureLeavesExistingFilesAlone) {
  KavexCalibrationFile file;
  TempFolder dir;
  std::string missing = JoinPath(dir / "missing", "gm_1.ini");
  EXPECT_FALSE(file.WriteIni(missing, false));
  EXPECT_EQ(file.failure.what.rfind("cannot write gm_1.ini (", 0), 0u) << file.failure.what;
  EXPECT_EQ(file.failure.subject, missing);

  std::filesystem::create_directories(dir / "gm.ini");
  std::string folderAtTarget = dir / "gm.ini";
  EXPECT_FALSE(file.WriteIni(folderAtTarget, false));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "gm.ini"));

  WriteFile(dir / "plain", "existing bytes");
  std::string underFile = JoinPath(dir / "plain", "gm_1.ini");
  EXPECT_FALSE(file.WriteIni(underFile, false));
  EXPECT_EQ(ReadFile(dir / "plain"), "existing bytes");

  // A good file stays as it was when a later write to it fails.
  WriteFile(dir / "plain2", "old");
  std::string underFolderPath = dir / "plain2";  // no ".ini": taken as a folder
  EXPECT_FALSE(file.WriteIni(underFolderPath, false));
  EXPECT_EQ(ReadFile(dir / "plain2"), "old");

  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 3);  // gm.ini, plain, plain2: no half-written files
}

}  // namespace
}  // namespace lutorix
