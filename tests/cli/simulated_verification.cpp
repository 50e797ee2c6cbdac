#include "cli/simulated_verification.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "calibration/calibration_file.h"
#include "cgats/patch_list.h"
#include "model/normal_deviates.h"
#include "report/report.h"

namespace lutorix_test {

std::string SimulatedVerificationCsv(const std::string& measurements, const std::string& ctDat,
                                     const std::string& taken, const std::string& named) {
  using lutorix::ColorTriple;
  lutorix::RunState run;
  run.calibration = std::make_shared<lutorix::KavexCalibrationFile>(run.scale);
  lutorix::ReportInputs inputs;
  EXPECT_TRUE(lutorix::ReadReportInputs(run, measurements, ctDat, &inputs)) << run.failure.what;
  const lutorix::CalibratedProfile* profile = nullptr;
  for (const auto& p : inputs.profiles) {
    if (p.name == taken) profile = &p;
  }
  if (profile == nullptr) {
    ADD_FAILURE() << taken;
    return "";
  }
  lutorix::NormalDeviates deviates(7);
  const double floor[3] = {0.0115, 0.0058, 0.023};
  std::string csv = "R,G,B,x,y,Y\r\n";
  if (!named.empty()) csv += "profile," + named + "\r\n";
  const double full = inputs.panel.FullLevel();
  for (const ColorTriple& in : lutorix::VerificationInputs(lutorix::VerificationLevels(0))) {
    ColorTriple xyz = inputs.panel.PredictXyz({lutorix::DriveAt(*profile, 0, in[0], full),
                                               lutorix::DriveAt(*profile, 1, in[1], full),
                                               lutorix::DriveAt(*profile, 2, in[2], full)});
    for (int i = 0; i < 3; ++i) xyz[i] += deviates.Next() * (floor[i] + 0.001 * xyz[i]);
    const double sum = xyz[0] + xyz[1] + xyz[2];
    char line[200];
    std::snprintf(line, sizeof line, "%g,%g,%g,%.6f,%.6f,%.5f\r\n", in[0], in[1], in[2],
                  xyz[0] / sum, xyz[1] / sum, xyz[1]);
    csv += line;
  }
  return csv;
}

}  // namespace lutorix_test
