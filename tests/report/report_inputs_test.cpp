#include "report/report_inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "calibration/calibration_file.h"
#include "core/run_state.h"
#include "report_test_support.h"
#include "platform/file_io.h"
#include "sourcedata/source_writer.h"
#include "support/calibration_ini_text.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

// One run's fresh state, as the driver's run preparation leaves it.
RunState PreparedRun() {
  RunState run;
  run.calibration = std::make_shared<KavexCalibrationFile>(run.scale);
  return run;
}

// A folder with the example panel's files in every form the report reads.
class ReportInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel_.black = 0.25;
    WriteFile(folder_ / "panel.csv", lutorix_test::MeasurementCsv(panel_));
    run = PreparedRun();
    lutorix_test::FillMeasurementTables(run, panel_);
    run.measurements.panelId = "LTX0002";
    ASSERT_TRUE(WriteDatFromMeasurements(run.failure, run.measurements, folder_ / "LCD_B.dat"));
    ASSERT_TRUE(WriteBinFromMeasurements(run.failure, run.measurements, folder_ / "native.bin"));
    const CtDatImage image = lutorix_test::IdentityImage();
    WriteFile(folder_ / "CT.dat", std::string(image.begin(), image.end()));
    KavexCalibrationFile calibration;
    ASSERT_TRUE(calibration.WriteIniFromImage(image.data(), folder_ / "gm_1.ini"));
  }

  bool Read(const std::string& measurements, const std::string& calibration, ReportInputs* in) {
    run = PreparedRun();
    return ReadReportInputs(run, folder_ / measurements, folder_ / calibration, in);
  }

  RunState run;
  lutorix_test::SyntheticPanel panel_;
  TempFolder folder_;
};

// The compared calibration holds what its own file holds, nothing of the
// first one: an INI listing one profile after one listing eight.
TEST_F(ReportInputsTest, ComparedIniHoldsOnlyItsOwnProfiles) {
  std::filesystem::create_directories(folder_ / "one");
  WriteFile(folder_ / "one/gm_1.ini", ToCrLf(lutorix_test::WholeCalibrationIni({"Full"}, "LTX0003")));
  ReportInputs in;
  ASSERT_TRUE(Read("panel.csv", "gm_1.ini", &in)) << run.failure.what;
  ASSERT_TRUE(ReadComparedCalibration(run.failure, folder_ / "one/gm_1.ini", &in))
      << run.failure.what;
  EXPECT_EQ(in.comparedPanelId, "LTX0003");
  ASSERT_EQ(in.comparedProfiles.size(), 1u);
  EXPECT_EQ(in.comparedProfiles[0].name, "Full");
  EXPECT_EQ(in.profiles.size(), 8u);
}

TEST_F(ReportInputsTest, ReadsEveryKindOfMeasurementAndCalibration) {
  struct Case {
    const char* measurements;
    const char* calibration;
    const char* measuredPanelId;  // binary files name their panel, CSV does not
  };
  const Case cases[] = {
      {"panel.csv", "CT.dat", ""},
      {"panel.csv", "gm_1.ini", ""},
      {"LCD_B.dat", "CT.dat", "LTX0002"},
      {"native.bin", "gm_1.ini", "LTX0002"},
  };
  for (const Case& c : cases) {
    ReportInputs in;
    ASSERT_TRUE(Read(c.measurements, c.calibration, &in))
        << c.measurements << ": " << run.failure.what;
    EXPECT_EQ(in.measuredPanelId, c.measuredPanelId);
    EXPECT_EQ(in.calibrationPanelId, "LTX0001");
    ASSERT_EQ(in.profiles.size(), 8u) << c.calibration;
    EXPECT_EQ(in.profiles[3].name, "Rec.709");
    EXPECT_EQ(in.profiles[3].ramps[1][17], 257 * 17) << c.calibration;
    const PanelMeasurements& m = in.panel.measurements();
    EXPECT_NEAR(m.black.Y, 0.25, 1e-6);
    EXPECT_NEAR(m.ramps[kRampGreen].back().Y, panel_.ChannelLuminance(1, 255), 1e-4);
    EXPECT_EQ(in.measurementPath, folder_ / c.measurements);
  }
}

TEST_F(ReportInputsTest, RefusesMissingBrokenAndMismatchedFiles) {
  const std::string csv = lutorix_test::MeasurementCsv(panel_);
  WriteFile(folder_ / "short.csv", csv.substr(0, csv.size() / 2));
  WriteFile(folder_ / "gm_2.ini", "[Display]\r\nPNPID=LTX0001\r\n");
  std::filesystem::create_directories(folder_ / "none");
  WriteFile(folder_ / "none/CT.dat", std::string(kCtDatImageSize, '\0'));
  WriteFile(folder_ / "cal.ini", "[Display]\r\n");
  struct Case {
    const char* measurements;
    const char* calibration;
    const char* what;  // null: the reader's own message
    const char* subject;
  };
  const Case cases[] = {
      {"none.csv", "CT.dat", "measurement file not found", "none.csv"},
      {".", "CT.dat", "measurement file not found", "."},  // a folder
      {"CT.dat", "panel.csv", "measurement file expected, found a CT.dat calibration", "CT.dat"},
      {"short.csv", "CT.dat", nullptr, "short.csv"},
      {"panel.csv", "none.dat", "calibration file not found", "none.dat"},
      {"panel.csv", "panel.csv", nullptr, "panel.csv"},  // not a CT.dat
      {"panel.csv", "gm_2.ini", "gm_1.ini: no [NativeGamut] section", "gm_2.ini"},
      {"panel.csv", "none/CT.dat", "calibration holds no profile", "CT.dat"},
      {"panel.csv", "cal.ini", nullptr, "cal.ini"},  // not a calibration INI name
  };
  for (const Case& c : cases) {
    ReportInputs in;
    EXPECT_FALSE(Read(c.measurements, c.calibration, &in))
        << c.measurements << " " << c.calibration;
    EXPECT_FALSE(run.failure.what.empty());
    if (c.what) {
      EXPECT_EQ(run.failure.what, c.what);
    }
    EXPECT_NE(run.failure.subject.find(c.subject), std::string::npos) << run.failure.subject;
  }
}

}  // namespace
}  // namespace lutorix
