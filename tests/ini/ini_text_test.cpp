#include "ini/ini_text.h"

#include <gtest/gtest.h>

namespace lutorix {
namespace {

TEST(IniTextTest, IntToText) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToText(65535), "65535");
}

TEST(IniTextTest, FloatToTextHasSixSignificantDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.0f, "1"},
      {0.5f, "0.5"},
      {1234567.0f, "1.23457e+06"},
      {123456.0f, "123456"},
      {0.0001f, "0.0001"},
      {0.00001f, "1e-05"},
      {-2.5f, "-2.5"},
      {0.6645f, "0.6645"},
      {0.0f, "0"},
      {1e6f, "1e+06"},
      {0.1234567f, "0.123457"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
}

TEST(IniTextTest, TextToInt) {
  const struct {
    const char* text;
    bool ok;
    int value;  // the result; 42 (the previous value) when not ok
  } cases[] = {
      {" 12", true, 12},
      {"12abc", true, 12},
      {"0x10", true, 0},
      {"", false, 42},
      {"abc", false, 42},
      {"-5", true, -5},
      {"+7", true, 7},
      {"\t 9", true, 9},
      {"- 5", false, 42},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 42},
      {"-2147483648", true, -2147483647 - 1},
      {"-2147483649", false, 42},
      {"99999999999999999999", false, 42},
  };
  for (const auto& c : cases) {
    int value = 42;
    EXPECT_EQ(TextToInt(c.text, &value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(IniTextTest, TextToFloat) {
  const struct {
    const char* text;
    bool ok;
    float value;  // 42 (the previous value) when not ok
  } cases[] = {
      {"0.5", true, 0.5f},    {" 1e3x", true, 1000.0f}, {"-0.25", true, -0.25f},
      {".5", true, 0.5f},     {"abc", false, 42.0f},    {"", false, 42.0f},
      {"1e39", false, 42.0f}, {"0x1A", true, 0.0f},
  };
  for (const auto& c : cases) {
    float value = 42.0f;
    EXPECT_EQ(TextToFloat(c.text, &value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace lutorix
