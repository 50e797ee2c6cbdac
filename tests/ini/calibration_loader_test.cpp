#include "ini/calibration_loader.h"

#include <gtest/gtest.h>

#include "core/run_state.h"
#include "export/export_fixture.h"
#include "platform/file_io.h"
#include "support/calibration_ini_text.h"

namespace lutorix {
namespace {

using lutorix_test::TempFolder;

TEST(LoadCalibration, ReadsCtDatAndCalibrationIniAlike) {
  TempFolder folder;
  lutorix_test::WriteFixtureCalibration(folder);
  for (const char* file : {"CT.dat", "gm_1.ini"}) {
    SCOPED_TRACE(file);
    RunState run;
    Calibration calibration;
    ASSERT_TRUE(LoadCalibration(run.failure, folder / file, &calibration)) << run.failure.what;
    EXPECT_EQ(calibration.identifier, lutorix_test::kFixturePanelId);
    EXPECT_NEAR(calibration.nativeGamut.Wx, 0.31, 1e-4);
    ASSERT_EQ(calibration.profiles.size(), 8u);
    for (std::size_t p = 0; p < 8; ++p) {
      const CalibrationProfile& profile = calibration.profiles[p];
      EXPECT_EQ(profile.name, kProfiles[p].name);
      for (int c = 0; c < 3; ++c) {
        const std::vector<int32_t> want = lutorix_test::FixtureRamp(profile.name, c);
        for (int i = 0; i < 256; ++i)
          ASSERT_EQ(profile.ramps[c][i], want[i]) << profile.name << c << i;
      }
    }
    EXPECT_NE(FindProfile(calibration, "Rec.709"), nullptr);
    EXPECT_EQ(FindProfile(calibration, "rec.709"), nullptr);  // names match exactly
  }
}

TEST(LoadCalibration, TellsWhyAFileCannotServe) {
  TempFolder folder;
  lutorix_test::WriteFile(folder / "panel.ini", "[Display]\r\nPNPID=X\r\n");
  lutorix_test::WriteFile(folder / "short.dat", std::string(100, '\0'));
  const struct {
    std::string path;
    std::string what;
  } cases[] = {
      {folder / "CT.dat", "cannot find CT.dat file"},
      {folder / "gm_1.ini", "cannot read INI file"},
      {folder / "panel.ini", "neither a CT.dat file nor a calibration INI name"},
      {folder / "short.dat", "neither a CT.dat file nor a calibration INI name"},
  };
  for (const auto& c : cases) {
    RunState run;
    Calibration calibration;
    EXPECT_FALSE(LoadCalibration(run.failure, c.path, &calibration)) << c.path;
    // A file that cannot be read also carries the system's reason after it.
    EXPECT_EQ(run.failure.what.rfind(c.what, 0), 0u) << run.failure.what;
    EXPECT_EQ(run.failure.subject, c.path);
  }
}

TEST(LoadCalibration, TakesTheProfilesAnIniLists) {
  TempFolder folder;
  lutorix_test::WriteFile(folder / "gm_1.ini",
                          lutorix::ToCrLf(lutorix_test::WholeCalibrationIni({"Mine"}, "ABC")));
  RunState run;
  Calibration calibration;
  ASSERT_TRUE(LoadCalibration(run.failure, folder / "gm_1.ini", &calibration)) << run.failure.what;
  EXPECT_EQ(calibration.identifier, "ABC");
  ASSERT_EQ(calibration.profiles.size(), 1u);
  const CalibrationProfile& mine = calibration.profiles[0];
  EXPECT_EQ(mine.name, "Mine");
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < 256; ++j) EXPECT_EQ(mine.ramps[c][j], lutorix_test::WholeIniRampValue(0, c, j));
  }
}

// The INI reader's refusals reach every reader of a calibration.
TEST(LoadCalibration, RefusesAnIniTheReaderRefuses) {
  TempFolder folder;
  std::string text = lutorix_test::WholeCalibrationIni({"Mine"});
  text.replace(text.find("Blue[255]=65473"), 15, "Blue[255]=70000");
  lutorix_test::WriteFile(folder / "gm_1.ini", lutorix::ToCrLf(text));
  RunState run;
  Calibration calibration;
  EXPECT_FALSE(LoadCalibration(run.failure, folder / "gm_1.ini", &calibration));
  EXPECT_EQ(run.failure.what, "gm_1.ini line 792: Blue[255]=70000 is no whole number 0..65535");
}

}  // namespace
}  // namespace lutorix
