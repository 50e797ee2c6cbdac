#include "input/measurement_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace lutorix {
namespace {

// An additive panel: black 0.25 cd/m2, sRGB primaries of 53, 179 and
// 18 cd/m2 at full drive, tone 2.2; each reading is the black plus the
// channels' light, mixed in XYZ.
PanelReadings AdditivePanel() {
  const double prim[3][2] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
  const double peak[3] = {53.15, 178.8, 18.05};
  const double blackXy[2] = {0.2653, 0.2704}, black = 0.25;
  const auto xyz = [](double x, double y, double Y) {
    return std::array<double, 3>{x / y * Y, Y, (1 - x - y) / y * Y};
  };
  const auto reading = [&](const std::array<double, 3>& shares) {
    std::array<double, 3> sum = xyz(blackXy[0], blackXy[1], black);
    for (int c = 0; c < 3; ++c) {
      const std::array<double, 3> part = xyz(prim[c][0], prim[c][1], peak[c] * shares[c]);
      for (int i = 0; i < 3; ++i) sum[i] += part[i];
    }
    const double total = sum[0] + sum[1] + sum[2];
    return Xyy{sum[0] / total, sum[1] / total, sum[1]};
  };
  PanelReadings m;
  m.black = reading({0, 0, 0});
  for (int k = 1; k <= 15; ++k) {
    const double s = std::pow(k / 15.0, 2.2);
    m.ramps[kRampGrey][k - 1] = reading({s, s, s});
    m.ramps[kRampRed][k - 1] = reading({s, 0, 0});
    m.ramps[kRampGreen][k - 1] = reading({0, s, 0});
    m.ramps[kRampBlue][k - 1] = reading({0, 0, s});
  }
  return m;
}

Xyy& Full(PanelReadings& m, PanelRamp ramp) { return m.ramps[ramp][14]; }

// Puts the full grey `distance` below the edge from the full blue (0.15,
// 0.06) to the full red (0.64, 0.33), off its point at x = 0.40.
void GreyBelowRedBlue(PanelReadings& m, double distance) {
  const double length = std::hypot(0.49, 0.27);
  Full(m, kRampGrey).x = 0.40 + distance * 0.27 / length;
  Full(m, kRampGrey).y = 0.33 - 0.24 * 0.27 / 0.49 - distance * 0.49 / length;
}

// Each tolerance just inside (no problem) and just outside (the problem);
// readings accepted beyond the diagram's edge by more than their noise
// explains carry a note.
TEST(MeasurementChecks, TolerancesHoldWhereTheyAreDocumented) {
  struct Case {
    const char* what;
    std::function<void(PanelReadings&)> spoil;
    const char* problem;  // the start of the first problem, or "" for none
    const char* note;     // the start of the first note, or "" for none
  };
  const Case cases[] = {
      {"as measured", [](PanelReadings&) {}, "", ""},
      {"black at -0.1", [](PanelReadings& m) { m.black.Y = -0.1; }, "", ""},
      {"black at -0.11", [](PanelReadings& m) { m.black.Y = -0.11; },
       "black: luminance -0.11 cd/m2 is below zero", ""},
      {"dark reading far off the diagram",
       [](PanelReadings& m) {
         m.ramps[kRampBlue][0] = {1.9, -0.6, 0.2};
       },
       "", ""},
      {"y 0 just above the light",
       [](PanelReadings& m) {
         m.ramps[kRampBlue][0] = {0.15, 0.0, 0.21};
       },
       "blue level 1: y 0 is not above 0", ""},
      {"x + y 1.0029 at 100 cd/m2: noise",
       [](PanelReadings& m) {
         m.ramps[kRampGreen][11] = {0.40, 0.6029, 100};
       },
       "", ""},
      {"x + y 1.0031 at 100 cd/m2: instrument accuracy",
       [](PanelReadings& m) {
         m.ramps[kRampGreen][11] = {0.40, 0.6031, 100};
       },
       "", "green level 12: x 0.4, y 0.6031, beyond the diagram's edge by 0.003: instrument"},
      {"a red 0.012 beyond the edge",
       [](PanelReadings& m) {
         Full(m, kRampRed) = {0.692, 0.320, 53};
       },
       "",
       "red level 15: x 0.692, y 0.32, beyond the diagram's edge by 0.012: instrument accuracy "
       "on saturated colours"},
      {"x + y 1.0399 at 100 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampGreen][11] = {0.40, 0.6399, 100};
       },
       "", "green level 12: x 0.4, y 0.6399, beyond the diagram's edge by 0.040"},
      {"x + y 1.0401 at 100 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampGreen][11] = {0.40, 0.6401, 100};
       },
       "green level 12: x 0.4, y 0.6401 lies outside the chromaticity diagram", ""},
      {"z -0.0401 at 3 cd/m2: within the noise margin",
       [](PanelReadings& m) {
         m.ramps[kRampRed][4] = {0.70, 0.3401, 3};
       },
       "", ""},
      {"x -0.0399 at 50 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampGreen][11] = {-0.0399, 0.80, 50};
       },
       "", "green level 12: x -0.0399, y 0.8, beyond the diagram's edge by 0.040"},
      {"x -0.0401 at 50 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampGreen][11] = {-0.0401, 0.80, 50};
       },
       "green level 12: x -0.0401", ""},
      {"y 1.041 at 50 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampGreen][11] = {-0.03, 1.041, 50};
       },
       "green level 12: x -0.03, y 1.041 lies outside", ""},
      {"x 1.5 at 50 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampRed][11] = {1.5, 0.3, 50};
       },
       "red level 12: x 1.5, y 0.3 lies outside", ""},
      {"y -0.1 at 50 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampRed][11] = {0.7, -0.1, 50};
       },
       "red level 12: y -0.1 is not above 0", ""},
      {"x -0.2 at 1 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampBlue][2] = {-0.2, 0.1, 1.0};
       },
       "", ""},
      {"x -0.21 at 1 cd/m2",
       [](PanelReadings& m) {
         m.ramps[kRampBlue][2] = {-0.21, 0.1, 1.0};
       },
       "blue level 3: x -0.21", ""},
      {"no light above black", [](PanelReadings& m) { Full(m, kRampGrey).Y = m.black.Y + 0.2; },
       "grey level 15: the panel gives no light above its black", ""},
      {"a ramp no brighter at full drive",
       [](PanelReadings& m) { Full(m, kRampBlue).Y = m.ramps[kRampBlue][0].Y; },
       "blue level 15: no brighter than level 1", ""},
      {"red and blue swapped at full drive",
       [](PanelReadings& m) { std::swap(Full(m, kRampRed), Full(m, kRampBlue)); },
       "red level 15: red, green and blue at full drive do not stand counter-clockwise", ""},
      {"grey 0.019 outside the triangle", [](PanelReadings& m) { GreyBelowRedBlue(m, 0.019); }, "",
       ""},
      {"grey 0.021 outside the triangle", [](PanelReadings& m) { GreyBelowRedBlue(m, 0.021); },
       "grey level 15: x 0.4101", ""},
      {"grey at 0.67 of the sum",
       [](PanelReadings& m) { Full(m, kRampGrey).Y = 0.25 + 0.67 * 250.0; }, "", ""},
      {"grey at 0.66 of the sum",
       [](PanelReadings& m) { Full(m, kRampGrey).Y = 0.25 + 0.66 * 250.0; },
       "grey level 15: 165 cd/m2 above black where red, green and blue at full drive give 250", ""},
      {"grey at 1.49 of the sum",
       [](PanelReadings& m) { Full(m, kRampGrey).Y = 0.25 + 1.49 * 250.0; }, "", ""},
      {"grey at 1.51 of the sum",
       [](PanelReadings& m) { Full(m, kRampGrey).Y = 0.25 + 1.51 * 250.0; },
       "grey level 15: 377.5 cd/m2 above black", ""},
      {"not a number", [](PanelReadings& m) { m.ramps[kRampRed][4].y = std::nan(""); },
       "red level 5: a value is not a number", ""},
  };
  const auto startsWith = [](const std::vector<std::string>& lines, const char* start) {
    return std::string(start).empty() ? lines.empty()
                                      : !lines.empty() && lines.front().rfind(start, 0) == 0;
  };
  for (const Case& c : cases) {
    PanelReadings m = AdditivePanel();
    c.spoil(m);
    const MeasurementFindings found = JudgeMeasurements(m, RowNames::kLevels);
    EXPECT_TRUE(startsWith(found.problems, c.problem))
        << c.what << ": " << (found.problems.empty() ? "no problem" : found.problems.front());
    EXPECT_TRUE(startsWith(found.notes, c.note))
        << c.what << ": " << (found.notes.empty() ? "no note" : found.notes.front());
  }
}

TEST(MeasurementChecks, CsvRowsAreNamedByTheirPlaceInTheFile) {
  PanelReadings m = AdditivePanel();
  m.black.Y = -1;
  m.ramps[kRampGreen][3] = {0.3, 0.0, 5};
  const std::vector<std::string> problems = JudgeMeasurements(m, RowNames::kCsvRows).problems;
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].rfind("black (row 1): ", 0), 0u) << problems[0];
  EXPECT_EQ(problems[1].rfind("green level 4 (row 35): ", 0), 0u) << problems[1];
}

}  // namespace
}  // namespace lutorix
