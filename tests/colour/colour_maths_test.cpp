#include "colour/colour_maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

// Balance values are quoted to five decimal places.
constexpr double kFivePlaces = 5e-6;

// sRGB primaries with a D65 grey.
const Chromaticities kSrgbPanel{0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};

TEST(ColourMaths, SrgbPanelMatrixAndD65Balance) {
  const Matrix3 p = BuildRgbToXyz(kSrgbPanel);
  EXPECT_NEAR(p[0], 0.41239, kFivePlaces);
  EXPECT_NEAR(p[1], 0.35758, kFivePlaces);
  EXPECT_NEAR(p[2], 0.18048, kFivePlaces);
  const ColorTriple t = NormalizeToMax(BalanceTriple(InvertMatrix3(p), {0.95047, 1.0, 1.08883}));
  EXPECT_EQ(t[0], 1.0);
  EXPECT_NEAR(t[1], 0.99982, kFivePlaces);
  EXPECT_NEAR(t[2], 0.99960, kFivePlaces);
}

// Every intermediate rounding to single precision shows in the last bits;
// these values come from a separate step-by-step computation of the same
// sequence of float and double operations.
TEST(ColourMaths, SingleAndDoublePrecisionStepsGiveTheStoredBits) {
  const Matrix3 p = BuildRgbToXyz(kSrgbPanel);
  const Matrix3 expectedP{0.4123908906545889,  0.3575843234907744,  0.18048080747784329,
                          0.21263906619614273, 0.7151686469815488,  0.07219231850884815,
                          0.01933082419964934, 0.11919472713317873, 0.9505322093878461};
  const Matrix3 n = InvertMatrix3(p);
  const Matrix3 expectedN{3.240969181060791,   -1.5373828136958323, -0.4986106608962578,
                          -0.9692437052726746, 1.875967510198154,   0.04155507996552007,
                          0.05563002824783325, -0.2039768423150295, 1.0569713868507844};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(p[i], expectedP[i]) << "rgbToXyz entry " << i;
    EXPECT_EQ(n[i], expectedN[i]) << "xyzToRgb entry " << i;
  }
  const ColorTriple t = BalanceTriple(n, {0.95047, 1.0, 1.08883});
  EXPECT_EQ(t[0], 1.0001589179233454);
  EXPECT_EQ(t[1], 0.9999768633664923);
  EXPECT_EQ(t[2], 0.9997599857784281);
}

TEST(ColourMaths, DegenerateTriangleGivesIdentityAndTheWhiteItself) {
  const Chromaticities same{0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3127f, 0.3290f};
  const Matrix3 identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(BuildRgbToXyz(same), identity);
  EXPECT_EQ(InvertMatrix3(identity), identity);
  const ColorTriple white{0.96422, 1.0, 0.82521};
  EXPECT_EQ(BalanceTriple(InvertMatrix3(BuildRgbToXyz(same)), white), white);
}

TEST(ColourMaths, NearlySingularMatrixHasAllZeroInverse) {
  EXPECT_EQ(InvertMatrix3({1, 2, 3, 2, 4, 6, 1, 1, 1}), Matrix3{});
  EXPECT_EQ(InvertMatrix3({1e-3, 0, 0, 0, 1e-3, 0, 0, 0, 0.5}), Matrix3{});  // det 5e-7
  EXPECT_EQ(InvertMatrix3({2, 0, 0, 0, 4, 0, 0, 0, 8}),
            (Matrix3{0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125}));
}

TEST(ColourMaths, NormalizeToMaxDividesByTheLargestValue) {
  struct Case {
    ColorTriple in, out;
  };
  const Case cases[] = {
      {{0.5, 1.0, 0.25}, {0.5, 1.0, 0.25}},
      {{2, 1, 1}, {1, 0.5, 0.5}},
      {{1, 4, 2}, {0.25, 1, 0.5}},
      {{-2, -1, -4}, {2, 1, 4}},   // the largest by value is -1
      {{0, -1, -2}, {0, -1, -2}},  // largest 0: unchanged rather than 0/0
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeToMax(c.in), c.out);
}

TEST(ColourMaths, EncodeSrgbInSinglePrecision) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {0.0031308, 0.04044993594288826},  // boundary: linear branch
      {0.0031309, 0.04045117646455765},
      {1.0, 0.9999999403953552},  // one float step below 1
      {0.5, 0.7353569269180298},
      {-0.5, -6.460000038146973},  // negatives take the linear branch
      {0.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeSrgb(c.in), c.out) << "of " << c.in;
  EXPECT_TRUE(std::isnan(EncodeSrgb(std::nan(""))));
}

}  // namespace
}  // namespace lutorix
