#include "export/cal_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/failure.h"
#include "export/export_fixture.h"
#include "platform/file_io.h"

namespace lutorix {
namespace {

using lutorix_test::FixtureCalibration;
using lutorix_test::TempFolder;


std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string LineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines) {
    if (line.compare(0, start.size(), start) == 0) return line;
  }
  return "";
}

TEST(CalFile, HoldsTheHeaderAndEveryRampEntry) {
  const Calibration calibration = FixtureCalibration();
  for (const CalibrationProfile& profile : calibration.profiles) {
    SCOPED_TRACE(profile.name);
    const std::vector<std::string> lines =
        Lines(ComposeCalText(calibration, profile, "Thu Jan 01 00:00:00 2026"));
    EXPECT_EQ(lines[0], "CAL");
    EXPECT_EQ(LineStartingWith(lines, "CREATED"), "CREATED \"Thu Jan 01 00:00:00 2026\"");
    EXPECT_EQ(LineStartingWith(lines, "DEVICE_CLASS"), "DEVICE_CLASS \"DISPLAY\"");
    EXPECT_EQ(LineStartingWith(lines, "COLOR_REP"), "COLOR_REP \"RGB\"");
    EXPECT_EQ(LineStartingWith(lines, "NUMBER_OF_FIELDS"), "NUMBER_OF_FIELDS 4");
    EXPECT_EQ(LineStartingWith(lines, "NUMBER_OF_SETS"), "NUMBER_OF_SETS 256");
    EXPECT_EQ(LineStartingWith(lines, "RGB_I"), "RGB_I RGB_R RGB_G RGB_B");
    for (const char* keyword : {"DESCRIPTOR", "ORIGINATOR", "TARGET_WHITE_XYZ", "TARGET_GAMMA"}) {
      EXPECT_NE(LineStartingWith(lines, std::string(keyword) + " \""), "") << keyword;
    }
    std::size_t row = 0;
    while (row < lines.size() && lines[row] != "BEGIN_DATA") ++row;
    ASSERT_EQ(lines.size(), row + 258);  // 256 rows, then END_DATA
    EXPECT_EQ(lines.back(), "END_DATA");
    for (int i = 0; i < 256; ++i) {
      double in, v[3];
      ASSERT_EQ(
          std::sscanf(lines[row + 1 + i].c_str(), "%lf %lf %lf %lf", &in, &v[0], &v[1], &v[2]), 4);
      EXPECT_NEAR(in, i / 255.0, 5e-7);
      // Scaled back to 16 bits, every entry comes back exactly.
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(std::lround(v[c] * 65535.0), profile.ramps[c][i]) << c << " " << i;
    }
  }
}

TEST(CalFile, GivesEachProfileItsTarget) {
  const Calibration calibration = FixtureCalibration();
  // Full keeps the native white of the calibration (0.31, 0.325).
  const double nx = 100.0 * 0.31 / 0.325, nz = 100.0 * (1 - 0.31 - 0.325) / 0.325;
  const struct {
    const char* name;
    double x, y, z;
    const char* gamma;
  } cases[] = {
      {"sRGB (Default)", 95.047, 100.0, 108.883, "2.2"},
      {"sRGB Warm", 96.422, 100.0, 82.521, "2.2"},
      {"sRGB Cool", 97.1498, 100.0, 143.8903, "2.2"},
      {"Rec.709", 95.047, 100.0, 108.883, "2.4"},
      {"Full", nx, 100.0, nz, "2.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines =
        Lines(ComposeCalText(calibration, *FindProfile(calibration, c.name), ""));
    double x, y, z;
    ASSERT_EQ(std::sscanf(LineStartingWith(lines, "TARGET_WHITE_XYZ").c_str(),
                          "TARGET_WHITE_XYZ \"%lf %lf %lf\"", &x, &y, &z),
              3);
    EXPECT_NEAR(x, c.x, 1e-3);
    EXPECT_NEAR(y, c.y, 1e-9);
    EXPECT_NEAR(z, c.z, 1e-3);
    EXPECT_EQ(LineStartingWith(lines, "TARGET_GAMMA"),
              std::string("TARGET_GAMMA \"") + c.gamma + "\"");
  }
}

TEST(CalFile, KeepsOddNamesInsideTheirQuotes) {
  Calibration calibration = FixtureCalibration();
  calibration.identifier = "ID\"1";
  CalibrationProfile profile = calibration.profiles[0];
  profile.name = "a\"b\rc";
  const std::string descriptor =
      LineStartingWith(Lines(ComposeCalText(calibration, profile, "")), "DESCRIPTOR");
  EXPECT_EQ(descriptor, "DESCRIPTOR \"Lutorix calibration of ID'1, a'b c\"");
}

TEST(CalFile, ProfileFileNamesStayInsideTheFolder) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"sRGB (Default)", "sRGB (Default).cal"},
      {"Rec.709", "Rec.709.cal"},
      {"../../etc/passwd", "_.._etc_passwd.cal"},
      {"C:\\Windows\\x", "C__Windows_x.cal"},
      {"..", "profile.cal"},
      {"", "profile.cal"},
      {" padded. ", "padded.cal"},
      {"CON", "_CON.cal"},
      {"com1.txt", "_com1.txt.cal"},
      {"COM10", "COM10.cal"},
      {"a*b?c|d<e>f:g", "a_b_c_d_e_f_g.cal"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileFileName(c.name, ".cal"), c.file) << c.name;
}

TEST(CalFile, WritesOneFilePerProfileIntoAnExistingFolder) {
  Failure failure;
  TempFolder folder;
  Calibration calibration = FixtureCalibration();
  calibration.profiles[1].name = calibration.profiles[0].name;  // two of one name
  ASSERT_TRUE(WriteAllCalFiles(failure, folder.path(), calibration, "now"));
  EXPECT_EQ(lutorix_test::ReadFile(folder / "sRGB (Default).cal"),
            ToCrLf(ComposeCalText(calibration, calibration.profiles[0], "now")));
  EXPECT_EQ(lutorix_test::ReadFile(folder / "sRGB (Default) 2.cal"),
            ToCrLf(ComposeCalText(calibration, calibration.profiles[1], "now")));
  for (const char* name :
       {"sRGB Warm", "Rec.709", "Full", "sRGB 5600k", "sRGB 4700k", "sRGB 4400k"}) {
    EXPECT_TRUE(lutorix_test::FileExists(folder / (std::string(name) + ".cal"))) << name;
  }

  EXPECT_FALSE(WriteAllCalFiles(failure, folder / "missing", calibration, "now"));
  EXPECT_EQ(failure.what, "output folder not found");
  EXPECT_FALSE(
      WriteAllCalFiles(failure, folder / "Full.cal", calibration, "now"));  // a file, no folder
}

}  // namespace
}  // namespace lutorix
