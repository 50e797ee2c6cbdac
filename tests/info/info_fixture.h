// One good file of every kind --info knows, written into a folder: CT.dat
// and gm_1.ini of the export fixture, DAT and BIN measurement files with
// their level-correction files from a made-up panel, the CSV inputs, and the
// exports of its "sRGB Warm" profile: warm.cal and (builds with LittleCMS)
// warm.icc.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"
#include "core/run_state.h"
#include "export/cal_file.h"
#include "export/export_fixture.h"
#include "export/icc_profile.h"
#include "sourcedata/source_writer.h"
#include "support/synthetic_panel.h"

namespace lutorix_test {

inline void WriteEveryKindOfFile(const TempFolder& folder) {
  const std::vector<uint8_t> image = WriteFixtureCalibration(folder);
  const lutorix::Calibration calibration = lutorix::CalibrationFromImage(image.data());
  const lutorix::CalibrationProfile& warm = *lutorix::FindProfile(calibration, "sRGB Warm");
  lutorix::Failure exportFailure;
  EXPECT_TRUE(lutorix::WriteCalFile(exportFailure, folder / "warm.cal", calibration, warm,
                                    "Thu Jan 01 00:00:00 2026"));
  std::vector<uint8_t> icc;
  if (lutorix::IccExportAvailable() &&
      lutorix::BuildIccProfile(exportFailure, calibration, warm, nullptr, &icc))
    WriteFile(folder / "warm.icc", std::string(icc.begin(), icc.end()));
  lutorix::RunState run;
  SyntheticPanel panel;
  panel.black = 0.2;
  FillMeasurementTables(run, panel);
  run.measurements.panelId = "LTX0001";
  for (int k = 0; k < 6; ++k) {
    for (int c = 0; c < 3; ++c) {
      for (int v = 0; v < 16; ++v)
        run.measurements.corrections.table[k][c][v] = static_cast<int16_t>(v - 3 * c);
    }
  }
  EXPECT_TRUE(
      lutorix::WriteDatFromMeasurements(run.failure, run.measurements, folder / "LCD_B.dat"));
  EXPECT_TRUE(lutorix::WriteLcdCBeside(run.failure, run.measurements, folder / "LCD_B.dat"));
  EXPECT_TRUE(
      lutorix::WriteBinFromMeasurements(run.failure, run.measurements, folder / "native.bin"));
  EXPECT_TRUE(lutorix::WriteAdjBeside(run.failure, run.measurements, folder / "native.bin"));
  WriteFile(folder / "panel.csv", SamplePanelCsv());
  WriteFile(folder / "lxCorrections.csv", SampleCorrectionsCsv());
}

}  // namespace lutorix_test
