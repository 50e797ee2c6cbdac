#include "calibrate/panel_calibration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "cgats/cgats_measurements.h"
#include "input/measurement_checks.h"
#include "refine/refine_inputs.h"
#include "sourcedata/source_reader.h"
#include "support/run_program.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

using lutorix_test::ReadFile;
using lutorix_test::RunProgram;
using lutorix_test::TempFolder;

std::string WithCrLf(const std::string& lf) {
  std::string text;
  for (char c : lf) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

std::string Bytes(const CtDatImage& image) {
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// One single-panel command and the calibration that stands for it.
struct Case {
  const char* name;
  std::vector<std::string> command;  // after the program; "IN" the source, "OUT" the result
  const char* source;                // the measurement file in the folder
  bool corrections;                  // lxCorrections.csv beside the CSV
  bool sevenBit;
  RampComputation computation;
  bool iniFromCtDat;  // gm_1.ini as -k prints the CT.dat the command wrote
};

const Case kCases[] = {
    {"c",
     {"-c", "LTX0001", "IN", "OUT"},
     "panel.csv",
     false,
     false,
     RampComputation::kCorrected,
     false},
    {"cWithCorrections",
     {"-c", "LTX0001", "IN", "OUT"},
     "panel.csv",
     true,
     false,
     RampComputation::kCorrected,
     false},
    {"a",
     {"-a", "LTX0001", "IN", "OUT"},
     "panel.csv",
     true,
     true,
     RampComputation::kCorrected,
     false},
    {"v", {"-v", "IN", "OUT"}, "LCD_B.dat", true, false, RampComputation::kCorrected, true},
    {"z", {"-z", "IN", "OUT"}, "native.bin", false, false, RampComputation::kCorrected, true},
    {"refine",
     {"--refine", "LTX0001", "IN", "OUT"},
     "panel.csv",
     true,
     false,
     RampComputation::kRefined,
     false},
};

class PanelCalibrationTest : public ::testing::TestWithParam<Case> {
 protected:
  // The example panel in `folder_` as the case's source.
  void SetUp() override {
    const std::string csv = ReadFile(std::string(LUTORIX_EXAMPLES) + "/panel.csv");
    ASSERT_FALSE(csv.empty());
    lutorix_test::WriteFile(folder_ / "panel.csv", csv);
    if (GetParam().corrections) {
      lutorix_test::WriteFile(folder_ / "lxCorrections.csv",
                              ReadFile(std::string(LUTORIX_EXAMPLES) + "/lxCorrections.csv"));
    }
    const std::string source = GetParam().source;
    if (source == "LCD_B.dat") Program({"-w", "LTX0002", folder_ / "panel.csv", folder_ / source});
    if (source == "native.bin") Program({"-u", "LTX0002", folder_ / "panel.csv", folder_ / source});
    ASSERT_TRUE(lutorix_test::FileExists(folder_ / source));
  }

  void Program(const std::vector<std::string>& args) {
    const lutorix_test::RunResult result = RunProgram(LUTORIX_EXE, args, folder_.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  // The case's measurements read and judged as its mode reads them, into a
  // fresh run.
  void Read(RunState& run, std::unique_ptr<PanelModel>& model) {
    const Case& c = GetParam();
    run = RunState(c.sevenBit);
    run.calibration = std::make_shared<KavexCalibrationFile>(run.scale);
    const std::string path = folder_ / c.source;
    if (c.command[0] != "-v" && c.command[0] != "-z") run.measurements.panelId = c.command[1];
    if (c.computation == RampComputation::kRefined) {
      model = std::make_unique<PanelModel>();
      ASSERT_TRUE(ReadRefineMeasurements(run, path, model.get())) << run.failure.what;
      return;
    }
    RowNames names = RowNames::kCsvRows;
    const MeasurementSource read =
        c.iniFromCtDat ? (c.command[0] == "-z" ? ReadBinSource(run.scale, path)
                                               : ReadDatSource(run.scale, path))
                       : ReadMeasurementText(run.scale, path, run.measurements.panelId, &names);
    if (c.iniFromCtDat) names = RowNames::kLevels;
    ASSERT_TRUE(TakeMeasurementSource(run, read)) << run.failure.what;
    ASSERT_TRUE(CheckMeasurements(run.failure, run.measurements, path, names)) << run.failure.what;
  }

  TempFolder folder_;
};

TEST_P(PanelCalibrationTest, ValueHoldsTheBytesTheModeWrites) {
  const Case& c = GetParam();
  std::vector<std::string> args;
  for (const std::string& word : c.command) {
    args.push_back(word == "IN" ? folder_ / c.source : word == "OUT" ? folder_ / "result" : word);
  }
  Program(args);
  if (c.iniFromCtDat) Program({"-k", folder_ / "CT.dat", folder_ / "gm_1.ini"});

  RunState run;
  std::unique_ptr<PanelModel> model;
  Read(run, model);
  CalibrationOptions options;
  options.computation = c.computation;
  options.model = model.get();
  options.withIni = true;
  PanelCalibration value;
  ASSERT_TRUE(CalibratePanel(run, options, &value)) << run.failure.what;

  EXPECT_TRUE(Bytes(value.image) == ReadFile(folder_ / "CT.dat"));
  EXPECT_TRUE(WithCrLf(value.ini) == ReadFile(folder_ / "gm_1.ini"));
  const std::string id = c.iniFromCtDat ? "LTX0002" : "LTX0001";
  EXPECT_EQ(value.identifier, id);
  EXPECT_EQ(value.ramps.identifier, id);
  EXPECT_EQ(value.ramps.profiles.size(), 8u);

  // Calibrated again on the same run (as a lot's second pass does): the same
  // value, and the object's ramp lists hold that calibration's ramps alone.
  std::vector<std::size_t> sizes;
  for (const std::vector<int32_t>& list : run.calibration->rampValues) sizes.push_back(list.size());
  PanelCalibration again;
  ASSERT_TRUE(CalibratePanel(run, options, &again)) << run.failure.what;
  EXPECT_TRUE(Bytes(again.image) == Bytes(value.image));
  EXPECT_EQ(again.ini, value.ini);
  for (std::size_t list = 0; list < sizes.size(); ++list) {
    EXPECT_EQ(run.calibration->rampValues[list].size(), sizes[list]) << "list " << list;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PanelCalibrationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

// A panel that gives no light above its black makes no calibration: the
// computation fails and the value is left as it was.
TEST(PanelCalibration, DarkPanelFailsAndLeavesTheValue) {
  RunState run;
  run.calibration = std::make_shared<KavexCalibrationFile>(run.scale);
  lutorix_test::SyntheticPanel dark;
  dark.black = 0.25;
  dark.peak = {0.0, 0.0, 0.0};
  lutorix_test::FillMeasurementTables(run, dark);
  PanelCalibration value;
  value.identifier = "unchanged";
  EXPECT_FALSE(CalibratePanel(run, CalibrationOptions{}, &value));
  EXPECT_FALSE(run.failure.what.empty());
  EXPECT_EQ(value.identifier, "unchanged");
}

}  // namespace
}  // namespace lutorix
