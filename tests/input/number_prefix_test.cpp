#include "input/number_prefix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace lutorix {
namespace {

struct DecimalCase {
  const char* text;
  PrefixStatus status;
  double value;
};

TEST(DecimalPrefix, ReadsTheLongestDecimalPrefix) {
  const DecimalCase cases[] = {
      {"0.3127", PrefixStatus::kNumber, 0.3127},
      {" \t\r\n 250.5", PrefixStatus::kNumber, 250.5},  // leading white space skipped
      {"0.3127abc", PrefixStatus::kNumber, 0.3127},
      {"-2", PrefixStatus::kNumber, -2.0},
      {"+3.5", PrefixStatus::kNumber, 3.5},
      {".5", PrefixStatus::kNumber, 0.5},
      {"5.", PrefixStatus::kNumber, 5.0},
      {"1.5E-2", PrefixStatus::kNumber, 0.015},
      {"2e+3x", PrefixStatus::kNumber, 2000.0},
      {"1e", PrefixStatus::kNumber, 1.0},  // an exponent needs digits
      {"1e+", PrefixStatus::kNumber, 1.0},
      {"7E-x", PrefixStatus::kNumber, 7.0},
      {"1,5", PrefixStatus::kNumber, 1.0},   // the separator is always a point
      {"0x1A", PrefixStatus::kNumber, 0.0},  // hexadecimal: only the leading 0
      {"1e-310", PrefixStatus::kNumber, 1e-310},
      {"", PrefixStatus::kNone, 0.0},
      {"   ", PrefixStatus::kNone, 0.0},
      {"x", PrefixStatus::kNone, 0.0},
      {".", PrefixStatus::kNone, 0.0},
      {"-", PrefixStatus::kNone, 0.0},
      {"+-5", PrefixStatus::kNone, 0.0},
      {"- 5", PrefixStatus::kNone, 0.0},
      {"inf", PrefixStatus::kNone, 0.0},
      {"-infinity", PrefixStatus::kNone, 0.0},
      {"nan", PrefixStatus::kNone, 0.0},
      {"1e999", PrefixStatus::kOutOfRange, 0.0},
      {"-1e999", PrefixStatus::kOutOfRange, 0.0},
      {"1e-999", PrefixStatus::kOutOfRange, 0.0},
  };
  for (const DecimalCase& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    const DecimalPrefix prefix = ScanDecimalPrefix(c.text);
    EXPECT_EQ(prefix.status, c.status);
    EXPECT_EQ(prefix.value, c.value);
    EXPECT_EQ(ParseDecimalPrefix(c.text), c.value);
  }
}

TEST(DecimalPrefix, IgnoresTheLocale) {
  // A locale with a decimal comma must not change what "0.5" means.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "German")) {
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  EXPECT_EQ(ParseDecimalPrefix("0.5"), 0.5);
  EXPECT_EQ(ParseDecimalPrefix("0,5"), 0.0);
  std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(IntegerPrefix, ReadsSignAndDigits) {
  const struct {
    const char* text;
    long value;
  } cases[] = {
      {"42", 42},
      {"  -7", -7},
      {"+3x", 3},
      {"3.9", 3},
      {"1e3", 1},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"0x10", 0},
      // Does not fit a long.
      {"99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(ParseIntegerPrefix(c.text), c.value);
  }
  // The whole range of a long reads (32 bits on Windows, 64 elsewhere).
  const long lowest = std::numeric_limits<long>::min();
  EXPECT_EQ(ParseIntegerPrefix(std::to_string(lowest)), lowest);
  EXPECT_EQ(ParseIntegerPrefix(std::to_string(lowest) + "0"), 0);
}

}  // namespace
}  // namespace lutorix
