#include "refine/grey_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/failure.h"
#include "core/reference.h"
#include "refine/refine_panel.h"

namespace lutorix {
namespace {

using lutorix_test::RefinePanel;

ColorTriple Times(const ColorTriple& v, double f) { return {v[0] * f, v[1] * f, v[2] * f}; }

double LabDistance(const ColorTriple& a, const ColorTriple& b, const ColorTriple& white) {
  const ColorTriple p = XyzToLab(a, white), q = XyzToLab(b, white);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(GreySolver, LabOfTheReferenceWhiteAndOfABlack) {
  const ColorTriple white{95.047, 100.0, 108.883};
  const ColorTriple lab = XyzToLab(white, white);
  EXPECT_NEAR(lab[0], 100, 1e-12);
  EXPECT_NEAR(lab[1], 0, 1e-12);
  EXPECT_NEAR(lab[2], 0, 1e-12);
  // Below (6/29)^3 the straight part: L* = 903.3 Y/Yn.
  EXPECT_NEAR(XyzToLab(Times(white, 0.001), white)[0], 0.9033, 1e-4);
}

TEST(GreySolver, ReachesATargetInsideThePanelsRange) {
  const RefinePanel panel;
  const PanelModel model = panel.Model();
  const ColorTriple white = Times(kWhiteD65, 250);
  // From a start far off, as from the level above.
  for (double luminance : {120.0, 20.0, 2.0}) {
    const ColorTriple target = Times(kWhiteD65, luminance);
    for (const ColorTriple& start : {ColorTriple{128, 128, 128}, ColorTriple{250, 5, 0}}) {
      const ColorTriple drive = SolveDrive(model, target, white, start);
      EXPECT_LT(LabDistance(model.PredictXyz(drive), target, white), 1e-6) << luminance;
      for (double d : drive) {
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 255);
      }
    }
  }
}

TEST(GreySolver, DarkTargetBeyondATintedBlackGetsTheNearestDrive) {
  // Just above the bluish black a D50 grey would need a negative blue.
  const RefinePanel panel;
  const PanelModel model = panel.Model();
  const ColorTriple target = Times(kWhiteD50, panel.black * 1.02);
  const ColorTriple white = Times(kWhiteD50, 200);
  const ColorTriple drive = SolveDrive(model, target, white, {10, 10, 10});
  EXPECT_EQ(drive[2], 0.0);
  // No drive of the other two comes noticeably nearer (in the solver's
  // measure; a few steps leave it within a small share of the best).
  const auto miss = [&](const ColorTriple& d) {
    ColorTriple p = XyzToLab(model.PredictXyz(d), white), q = XyzToLab(target, white);
    return std::hypot(4 * (p[0] - q[0]), p[1] - q[1], p[2] - q[2]);
  };
  const double best = miss(drive);
  for (double dr : {-0.5, 0.5}) {
    for (double dg : {-0.5, 0.5}) {
      EXPECT_GE(miss({std::fmax(drive[0] + dr, 0), std::fmax(drive[1] + dg, 0), 0}), 0.99 * best);
    }
  }
}

TEST(GreySolver, BrightestGreyHasOneChannelAtFullAndTheWhitesChromaticity) {
  Failure failure;
  const RefinePanel panel;
  const PanelModel model = panel.Model();
  for (const ColorTriple& white : {kWhiteD50, kWhiteD65, kWhite9300K}) {
    BrightestGrey top;
    ASSERT_TRUE(FindBrightestGrey(failure, model, white, "test", &top));
    int atFull = 0;
    for (double d : top.drive) atFull += d == 255.0;
    EXPECT_EQ(atFull, 1);
    const ColorTriple shown = model.PredictXyz(top.drive);
    EXPECT_NEAR(shown[1], top.luminance, 1e-6);
    EXPECT_NEAR(shown[0] / shown[1], white[0], 1e-7);
    EXPECT_NEAR(shown[2] / shown[1], white[2], 1e-7);
    // Less than the panel's full white (which is not this white).
    EXPECT_LT(top.luminance, model.PredictXyz({255, 255, 255})[1]);
  }
}

TEST(GreySolver, WhiteOutsideThePanelsColoursFails) {
  Failure failure;
  RefinePanel panel;
  panel.peak[2] = 0;  // no blue light at all
  PanelMeasurements m = panel.Measure();
  PanelModel model;
  ASSERT_TRUE(PanelModel::Build(failure, m, &model));
  BrightestGrey top;
  failure = {};
  EXPECT_FALSE(FindBrightestGrey(failure, model, kWhiteD65, "sRGB (Default)", &top));
  EXPECT_EQ(failure.what, "target white lies outside the panel's colours");
  EXPECT_EQ(failure.subject, "sRGB (Default)");
}

}  // namespace
}  // namespace lutorix
