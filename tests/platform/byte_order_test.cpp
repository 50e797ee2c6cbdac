#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lutorix {
namespace {

TEST(ByteOrder, StoresLeastSignificantByteFirst) {
  uint8_t b[8] = {};
  StoreLE32(b, 0x04030201u);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[3], 4);
  StoreLEInt16(b, -2);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  StoreLEFloat32(b, 1.0f);  // 0x3F800000
  EXPECT_EQ(b[2], 0x80);
  EXPECT_EQ(b[3], 0x3F);
  StoreLEFloat64(b, 1.0);  // 0x3FF0000000000000
  EXPECT_EQ(b[6], 0xF0);
  EXPECT_EQ(b[7], 0x3F);
}

TEST(ByteOrder, RoundTripsEveryWidth) {
  uint8_t b[8];
  StoreLE16(b, 0xBEEF);
  EXPECT_EQ(LoadLE16(b), 0xBEEF);
  StoreLEInt16(b, -32768);
  EXPECT_EQ(LoadLEInt16(b), -32768);
  StoreLEInt32(b, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(LoadLEInt32(b), std::numeric_limits<int32_t>::min());
  StoreLE32(b, 0xFFFFFFFFu);
  EXPECT_EQ(LoadLE32(b), 0xFFFFFFFFu);
  StoreLEFloat32(b, 0.6476f);
  EXPECT_EQ(LoadLEFloat32(b), 0.6476f);
  StoreLEFloat64(b, 1.088754);
  EXPECT_EQ(LoadLEFloat64(b), 1.088754);
  StoreLEFloat64(b, -0.0);
  EXPECT_TRUE(std::signbit(LoadLEFloat64(b)));
}

}  // namespace
}  // namespace lutorix
