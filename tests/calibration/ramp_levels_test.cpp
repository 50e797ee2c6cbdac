#include "calibration/ramp_levels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

using Entries = std::array<uint16_t, kRampLength>;

TEST(RampLevels, TellsTheKindByTheLargestEntry) {
  const struct {
    uint32_t largest;
    RampLevels levels;
  } cases[] = {
      {0, RampLevels::kEightBit},      // nothing in it: no 7-bit calibration either
      {1, RampLevels::kSevenBit},      //
      {255, RampLevels::kSevenBit},    // a computed 7-bit ramp's top
      {510, RampLevels::kSevenBit},    // the 7-bit "Full" ramp's top
      {1023, RampLevels::kSevenBit},   //
      {1024, RampLevels::kEightBit},   //
      {65535, RampLevels::kEightBit},  // the 8-bit "Full" ramp's top
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelsOfLargestEntry(c.largest), c.levels) << c.largest;
  }
  EXPECT_STREQ(LevelsName(RampLevels::kSevenBit), "7-bit");
  EXPECT_STREQ(LevelsName(RampLevels::kEightBit), "8-bit");
}

// A 7-bit ramp as -a writes it: 128 outputs on 0..255, zeros after them.
Entries SevenBitRamp(double exponent, double top) {
  Entries ramp{};
  for (std::size_t i = 0; i < kSevenBitInputs; ++i) {
    ramp[i] = static_cast<uint16_t>(std::lround(top * std::pow(i / 127.0, exponent)));
  }
  return ramp;
}

TEST(RampLevels, SpreadsTheSevenBitInputsOverTheFullScale) {
  for (const double exponent : {1.0, 0.45, 2.2}) {
    for (const double top : {255.0, 221.0}) {
      SCOPED_TRACE(std::to_string(exponent) + " " + std::to_string(top));
      const Entries seven = SevenBitRamp(exponent, top);
      const Entries full = FullScaleFromSevenBit(seven);
      // The ends: input 0 and input 127, outputs 0..255 as 0..65535.
      EXPECT_EQ(full.front(), seven.front() * 257);
      EXPECT_EQ(full.back(), seven[127] * 257);
      for (std::size_t j = 1; j < kRampLength; ++j) ASSERT_GE(full[j], full[j - 1]) << j;
      // Entry j lies at input j * 127 / 255, between the two inputs around it.
      for (std::size_t j = 0; j < kRampLength; ++j) {
        const double at = j * 127.0 / 255.0;
        const std::size_t below = static_cast<std::size_t>(std::floor(at));
        const std::size_t above = static_cast<std::size_t>(std::ceil(at));
        const double t = at - below;
        const double want = (seven[below] + t * (seven[above] - seven[below])) * 257.0;
        ASSERT_NEAR(full[j], want, 0.5) << j;
      }
    }
  }
  // The identity of 7-bit levels becomes the identity of 8-bit ones.
  Entries identity{};
  for (std::size_t i = 0; i < kSevenBitInputs; ++i) {
    identity[i] = static_cast<uint16_t>(std::lround(i * 255.0 / 127.0));
  }
  const Entries full = FullScaleFromSevenBit(identity);
  for (std::size_t j = 0; j < kRampLength; ++j) ASSERT_NEAR(full[j], 257.0 * j, 257.0) << j;
  EXPECT_EQ(full.back(), 65535);
}

}  // namespace
}  // namespace lutorix
