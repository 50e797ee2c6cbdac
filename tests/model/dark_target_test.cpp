#include "model/dark_target.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/small_linear.h"
#include "refine/refine_panel.h"

namespace lutorix {
namespace {

using lutorix_test::RefinePanel;

const ColorTriple kD50 = {0.9642, 1.0, 0.8251};

// The tone curve's luminance 2.2 between the panel's black and `top`.
std::vector<double> ToneCurve(double black, double top) {
  std::vector<double> y;
  for (int i = 0; i < 256; ++i) y.push_back(black + (top - black) * std::pow(i / 255.0, 2.2));
  return y;
}

TEST(DarkTarget, ANeutralBlackNeedsNoRollOff) {
  RefinePanel panel;
  panel.blackXy = {0.3457, 0.3585};  // the D50 white's own chromaticity
  const PanelModel model = panel.Model();
  const std::vector<double> shares = BlackTintShares(model, kD50, ToneCurve(panel.black, 200));
  EXPECT_EQ(shares[0], 1.0);
  for (std::size_t i = 1; i < shares.size(); ++i) EXPECT_EQ(shares[i], 0.0) << i;
}

TEST(DarkTarget, ABluishBlackRollsOffSmoothlyAndEveryTargetIsWithinReach) {
  RefinePanel panel;  // black at x 0.265, y 0.27 under a D50 white
  const PanelModel model = panel.Model();
  const std::vector<double> y = ToneCurve(panel.black, 200);
  const std::vector<double> shares = BlackTintShares(model, kD50, y);
  EXPECT_EQ(shares[0], 1.0);
  std::size_t last = 0;
  for (std::size_t i = 1; i < shares.size(); ++i) {
    EXPECT_LE(shares[i], shares[i - 1]) << i;
    if (shares[i] > 0) last = i;
  }
  EXPECT_GT(last, 3u);
  EXPECT_LT(last, 60u);
  // Each channel's light above the black, with the channels' colours near
  // black, is never below 0 (the nearest drive is the target itself).
  std::vector<double> columns(9);
  for (int c = 0; c < 3; ++c) {
    const ColorTriple unit = panel.Added(c, 17);
    for (int i = 0; i < 3; ++i) columns[3 * i + c] = unit[i] / unit[1];
  }
  const ColorTriple black = panel.BlackXyz();
  for (std::size_t i = 1; i <= last; ++i) {
    const ColorTriple target = DarkTarget(model, kD50, y[i], shares[i]);
    std::vector<double> light;
    ASSERT_TRUE(SolveSmallSystem(
        3, columns, {target[0] - black[0], target[1] - black[1], target[2] - black[2]}, &light));
    for (int c = 0; c < 3; ++c) EXPECT_GT(light[c], -1e-9) << i << "/" << c;
    EXPECT_NEAR(target[1], y[i], 1e-12);  // the tone curve's luminance is kept
  }
}

TEST(DarkTarget, AtFullShareTheTargetIsTheBlackPlusWhiteLight) {
  RefinePanel panel;
  const PanelModel model = panel.Model();
  const ColorTriple black = model.BlackXyz();
  const ColorTriple target = DarkTarget(model, kD50, 1.0, 1.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(target[i], black[i] + (1.0 - black[1]) * kD50[i], 1e-12) << i;
  }
}

}  // namespace
}  // namespace lutorix
