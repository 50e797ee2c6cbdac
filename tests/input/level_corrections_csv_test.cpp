#include "input/level_corrections_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "core/measurements.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

constexpr int16_t kUntouched = 99;

// `lines` lines of `perLine` values; value n of line r is r * 100 + n.
std::string CorrectionsText(int lines, int perLine) {
  std::string text;
  for (int r = 0; r < lines; ++r) {
    for (int n = 0; n < perLine; ++n) text += (n ? "," : "") + std::to_string(r * 100 + n);
    text += "\r\n";
  }
  return text;
}

class LevelCorrectionsCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    measurements = Measurements();
    for (auto& key : measurements.levelCorrections)
      for (auto& row : key)
        for (auto& entry : row) entry = kUntouched;
  }
  bool Read(const std::string& text) {
    lutorix_test::WriteFile(path_, text);
    return ReadLevelCorrectionsCsv(measurements, path_);
  }
  // Expects line r (key r / 3, channel r % 3) to hold r * 100 + n for
  // n < `set` and its old content after.
  void ExpectLines(int set) {
    for (int r = 0; r < 18; ++r) {
      for (int n = 0; n < 16; ++n) {
        const int expected = n < set ? r * 100 + n : kUntouched;
        ASSERT_EQ(measurements.levelCorrections[r / 3][r % 3][n], expected)
            << "line " << r << " value " << n;
      }
    }
  }

  Measurements measurements;
  lutorix_test::TempFolder folder_;
  std::string path_ = folder_ / "lxCorrections.csv";
};

TEST_F(LevelCorrectionsCsv, SixteenValuesALine) {
  ASSERT_TRUE(Read(CorrectionsText(18, 16)));
  ExpectLines(16);
  EXPECT_EQ(measurements.correctionMode, 2);
}

// A UTF-8 byte-order mark before the first value is no part of it.
TEST_F(LevelCorrectionsCsv, ByteOrderMarkIsNoPartOfTheFirstValue) {
  const std::string text = "7" + CorrectionsText(18, 16).substr(1);
  ASSERT_TRUE(Read("\xEF\xBB\xBF" + text));
  EXPECT_EQ(measurements.levelCorrections[0][0][0], 7);
  EXPECT_EQ(measurements.levelCorrections[0][0][1], 1);
  EXPECT_EQ(measurements.correctionMode, 2);
}

TEST_F(LevelCorrectionsCsv, EightValuesALineKeepTheRest) {
  ASSERT_TRUE(Read(CorrectionsText(18, 8)));
  ExpectLines(8);
  EXPECT_EQ(measurements.correctionMode, 1);
}

TEST_F(LevelCorrectionsCsv, OnlyTheCountOfValuesMatters) {
  // 288 values on one line fill the table as 18 lines of 16 do.
  std::string text;
  for (int r = 0; r < 18; ++r)
    for (int n = 0; n < 16; ++n) text += std::to_string(r * 100 + n) + ",";
  ASSERT_TRUE(Read(text));
  ExpectLines(16);
  EXPECT_EQ(measurements.correctionMode, 2);
}

TEST_F(LevelCorrectionsCsv, ValuesBeyondTheTableAreDropped) {
  // 20 values a line: the last four of each line have no place.
  ASSERT_TRUE(Read(CorrectionsText(18, 20)));
  ExpectLines(16);
  EXPECT_EQ(measurements.correctionMode, 0);

  // 300 values: R = 16, and the 12 after the 288th would lie past key 5.
  SetUp();
  ASSERT_TRUE(Read(CorrectionsText(18, 16) + CorrectionsText(1, 12)));
  ExpectLines(16);
  EXPECT_EQ(measurements.correctionMode, 0);

  // Fewer than 18 values: R = 0, and they run along the first line.
  SetUp();
  ASSERT_TRUE(Read("1,2,3"));
  EXPECT_EQ(measurements.levelCorrections[0][0][0], 1);
  EXPECT_EQ(measurements.levelCorrections[0][0][2], 3);
  EXPECT_EQ(measurements.levelCorrections[0][0][3], kUntouched);
  EXPECT_EQ(measurements.levelCorrections[0][1][0], kUntouched);
  EXPECT_EQ(measurements.correctionMode, 0);
}

TEST_F(LevelCorrectionsCsv, MissingFileChangesNothing) {
  EXPECT_FALSE(ReadLevelCorrectionsCsv(measurements, folder_ / "none.csv"));
  ExpectLines(0);
  EXPECT_EQ(measurements.correctionMode, 0);
}

TEST(CorrectionValue, ConvertsSignedDigitsOnly) {
  const struct {
    const char* token;
    int value;
  } cases[] = {
      {"5", 5},  {"-8", -8}, {"+7", 7},   {"-32768", -32768}, {"32767", 32767},
      {" 5", 0}, {"5 ", 0},  {"1.5", 0},  {"32768", 0},       {"-32769", 0},
      {"", 0},   {"x", 0},   {"0x10", 0}, {"5\r", 0},
      // A non-digit before five or more digits (undefined behaviour inside a
      // 16-bit conversion; the sanitizer build catches it).
      {"/00000", 0}, {"-/00000", 0}, {"00000000000000000000007", 7},
      {"99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseCorrectionValue(c.token), c.value) << '"' << c.token << '"';
  }
}

}  // namespace
}  // namespace lutorix
