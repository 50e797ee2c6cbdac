#include "model/noise_spread.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/failure.h"
#include "model/measurement_smoothing.h"
#include "model/normal_deviates.h"
#include "refine/refine_panel.h"

namespace lutorix {
namespace {

using lutorix_test::NoisyReadings;
using lutorix_test::RefinePanel;

PanelModel Fitted(const PanelMeasurements& m) {
  Failure failure;
  PanelModel model;
  EXPECT_TRUE(BuildFittedModel(failure, m, &model)) << failure.what;
  return model;
}

RefinePanel DriftingPanel() {
  RefinePanel panel;
  panel.exponent = {2.1, 2.25, 2.4};
  panel.drift = 0.03;
  return panel;
}

TEST(NoiseSpread, TellsTheInstrumentsNoiseFromTheReadings) {
  // An instrument's floor and share of the noise that ReadingVariance
  // assumes: as assumed, a smaller share, a smaller floor. What the fit
  // leaves of the panel near black counts as noise too, so a quieter floor
  // is found too large: over twelve seeds 1.1 to 1.45 times the half floor,
  // where the others come within 10 %.
  struct Case {
    NoiseLevel level;
    double floorTolerance;  // of the floor, as a share of it
  };
  const Case cases[] = {{{1.0, 1.0}, 0.3}, {{1.0, 0.4}, 0.3}, {{0.5, 1.0}, 0.6}};
  const RefinePanel panel = DriftingPanel();
  NormalDeviates random(11);
  for (const Case& c : cases) {
    const NoiseLevel& level = c.level;
    double floor = 0, share = 0;
    const int draws = 10;
    for (int n = 0; n < draws; ++n) {
      const NoiseLevel found = EstimateNoiseLevel(Fitted(NoisyReadings(panel, level, random)));
      floor += found.floor / draws;
      share += found.share / draws;
    }
    EXPECT_NEAR(floor, level.floor, c.floorTolerance * level.floor);
    EXPECT_NEAR(share, level.share, 0.3 * level.share);
  }
}

// The full-drive white's x, y and Y.
Xyy WhiteOf(const PanelModel& model) {
  const double full = model.FullLevel();
  return XyzToXyy(model.PredictXyz({full, full, full}));
}

TEST(NoiseSpread, RedrawnModelsSpreadAsTheFitsOfFreshReadingsMiss) {
  // The spread of the redrawn models' white about the fitted model's is
  // what the fitted white misses the panel's by, draw after draw.
  const RefinePanel panel = DriftingPanel();
  const Xyy truth = XyzToXyy(panel.Light({255, 255, 255}));
  NormalDeviates random(5);
  double missed[3] = {}, spread[3] = {};
  const int draws = 12, redraws = 24;
  for (int n = 0; n < draws; ++n) {
    const PanelModel fitted = Fitted(NoisyReadings(panel, {1.0, 0.4}, random));
    const Xyy white = WhiteOf(fitted);
    missed[0] += std::pow(white.x - truth.x, 2) / draws;
    missed[1] += std::pow(white.y - truth.y, 2) / draws;
    missed[2] += std::pow(white.Y / truth.Y - 1, 2) / draws;
    const std::vector<PanelModel> redrawn =
        RedrawnModels(fitted, EstimateNoiseLevel(fitted), redraws);
    ASSERT_EQ(redrawn.size(), static_cast<std::size_t>(redraws));
    for (const PanelModel& model : redrawn) {
      const Xyy w = WhiteOf(model);
      spread[0] += std::pow(w.x - white.x, 2) / (draws * redraws);
      spread[1] += std::pow(w.y - white.y, 2) / (draws * redraws);
      spread[2] += std::pow(w.Y / white.Y - 1, 2) / (draws * redraws);
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(std::sqrt(spread[i]), 0.6 * std::sqrt(missed[i])) << i;
    EXPECT_LT(std::sqrt(spread[i]), 1.6 * std::sqrt(missed[i])) << i;
  }
}

TEST(NoiseSpread, DrawsTheSameModelsOnEveryRun) {
  // The report shows ranges from these models: the same readings must give
  // the same page.
  NormalDeviates random(3);
  const PanelModel fitted = Fitted(NoisyReadings(DriftingPanel(), {1.0, 0.4}, random));
  const std::vector<PanelModel> first = RedrawnModels(fitted, {1.0, 0.4}, 4);
  const std::vector<PanelModel> second = RedrawnModels(fitted, {1.0, 0.4}, 4);
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(second.size(), 4u);
  for (std::size_t n = 0; n < first.size(); ++n) {
    const Xyy a = WhiteOf(first[n]), b = WhiteOf(second[n]);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.Y, b.Y);
  }
  EXPECT_NE(WhiteOf(first[0]).x, WhiteOf(first[1]).x);
}

TEST(NoiseSpread, ReadingsTheModelKeepsTellNothing) {
  // Readings the model keeps as they are (no fit stood in) lie on it: with
  // nothing else to go by, the assumed noise.
  PanelMeasurements m = DriftingPanel().Measure();
  Failure failure;
  PanelModel raw;
  ASSERT_TRUE(PanelModel::Build(failure, m, &raw));
  const NoiseLevel level = EstimateNoiseLevel(raw);
  EXPECT_EQ(level.floor, 1.0);
  EXPECT_EQ(level.share, 1.0);
}

}  // namespace
}  // namespace lutorix
