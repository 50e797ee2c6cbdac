#include "model/reading_noise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "refine/refine_panel.h"

namespace lutorix {
namespace {

using lutorix_test::RefinePanel;

Xyy ToXyy(const ColorTriple& v) {
  const double sum = v[0] + v[1] + v[2];
  return {v[0] / sum, v[1] / sum, v[1]};
}

TEST(ReadingNoise, DimReadingsAreNoisierInChromaticity) {
  // The floor dominates a dim reading, the share a bright one.
  const ColorTriple dim = ReadingVariance({0.2, 0.2, 0.3});
  const ColorTriple bright = ReadingVariance({200, 200, 300});
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(dim[i], kReadingFloor[i] * kReadingFloor[i], 1e-6);
    EXPECT_GT(std::sqrt(dim[i]) / 0.2, 10 * std::sqrt(bright[i]) / 300);
  }
}

TEST(ReadingNoise, TheBlackComesFromTheDarkReadingsToo) {
  // The black reading is off as an instrument's floor puts it; the dark
  // levels of the ramps pull the estimate back towards the true black.
  RefinePanel panel;
  PanelMeasurements m = panel.Measure();
  const ColorTriple truth = panel.BlackXyz();
  const ColorTriple off = {truth[0] + 0.02, truth[1] - 0.01, truth[2] + 0.04};
  m.black = ToXyy(off);
  const ColorTriple estimate = EstimateBlack(m);
  for (int i = 0; i < 3; ++i) {
    EXPECT_LT(std::fabs(estimate[i] - truth[i]), 0.5 * std::fabs(off[i] - truth[i])) << i;
  }
  // Exact readings give the black itself.
  const ColorTriple exact = EstimateBlack(panel.Measure());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(exact[i], truth[i], 1e-9) << i;
}

TEST(ReadingNoise, APanelThatDoesNotMixAdditivelyKeepsItsBlackReading) {
  // The grey's first level is 20 % brighter than its channels together:
  // far beyond the noise, so the ramps say nothing about the black.
  RefinePanel panel;
  PanelMeasurements m = panel.Measure();
  m.ramps[kRampGrey][0].Y *= 1.2;
  const ColorTriple estimate = EstimateBlack(m), reading = XyyToXyz(m.black);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(estimate[i], reading[i]) << i;
}

}  // namespace
}  // namespace lutorix
