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
    for (auto& key : measurements.corrections.table)
      for (auto& row : key)
        for (auto& entry : row) entry = kUntouched;
  }
  bool Read(const std::string& text) {
    lutorix_test::WriteFile(path_, text);
    failure = Failure();
    return ReadLevelCorrectionsCsv(failure, measurements, path_);
  }
  // Expects line r (key r / 3, channel r % 3) to hold r * 100 + n for
  // n < `set` and its old content after.
  void ExpectLines(int set) {
    for (int r = 0; r < 18; ++r) {
      for (int n = 0; n < 16; ++n) {
        const int expected = n < set ? r * 100 + n : kUntouched;
        ASSERT_EQ(measurements.corrections.table[r / 3][r % 3][n], expected)
            << "line " << r << " value " << n;
      }
    }
  }

  Measurements measurements;
  Failure failure;
  lutorix_test::TempFolder folder_;
  std::string path_ = folder_ / "lxCorrections.csv";
};

TEST_F(LevelCorrectionsCsv, SixteenValuesALine) {
  ASSERT_TRUE(Read(CorrectionsText(18, 16)));
  ExpectLines(16);
  EXPECT_EQ(measurements.corrections.mode, CorrectionMode::kCorrectedWholeCsv);
  EXPECT_TRUE(measurements.corrections.loaded);
}

// A UTF-8 byte-order mark before the first value is no part of it.
TEST_F(LevelCorrectionsCsv, ByteOrderMarkIsNoPartOfTheFirstValue) {
  const std::string text = "7" + CorrectionsText(18, 16).substr(1);
  ASSERT_TRUE(Read("\xEF\xBB\xBF" + text));
  EXPECT_EQ(measurements.corrections.table[0][0][0], 7);
  EXPECT_EQ(measurements.corrections.table[0][0][1], 1);
  EXPECT_EQ(measurements.corrections.mode, CorrectionMode::kCorrectedWholeCsv);
}

TEST_F(LevelCorrectionsCsv, EightValuesALineKeepTheRest) {
  ASSERT_TRUE(Read(CorrectionsText(18, 8)));
  ExpectLines(8);
  EXPECT_EQ(measurements.corrections.mode, CorrectionMode::kCorrected);
  EXPECT_TRUE(measurements.corrections.loaded);
}

TEST_F(LevelCorrectionsCsv, OnlyTheCountOfValuesMatters) {
  // 288 values on one line fill the table as 18 lines of 16 do.
  std::string text;
  for (int r = 0; r < 18; ++r)
    for (int n = 0; n < 16; ++n) text += std::to_string(r * 100 + n) + ",";
  ASSERT_TRUE(Read(text));
  ExpectLines(16);
  EXPECT_EQ(measurements.corrections.mode, CorrectionMode::kCorrectedWholeCsv);
}

// A file that is there but no whole table is refused, table and mode
// untouched, rather than read in part or passed over as no corrections.
TEST_F(LevelCorrectionsCsv, RefusesWhatIsNoWholeTable) {
  const std::string whole = CorrectionsText(18, 16);
  // `whole` with the first `from` replaced by `to`.
  const auto with = [&whole](const std::string& from, const std::string& to) {
    return std::string(whole).replace(whole.find(from), from.size(), to);
  };
  const struct {
    const char* name;
    std::string text;
    const char* what;
  } cases[] = {
      {"empty", "", "level-correction file holds no values"},
      {"blank lines only", "\r\n\r\n", "level-correction file holds no values"},
      {"10 of 18 lines", CorrectionsText(10, 16),
       "level-correction file incomplete: 10 of 18 lines of 16 values (lines 11 to 18 missing)"},
      {"17 lines of 8", CorrectionsText(17, 8),
       "level-correction file incomplete: 17 of 18 lines of 8 values (lines 18 to 18 missing)"},
      {"20 values a line", CorrectionsText(18, 20),
       "level-correction file is not a whole table: 360 values in 18 lines"},
      {"a line too many", whole + CorrectionsText(1, 12),
       "level-correction file is not a whole table: 300 values in 19 lines"},
      {"three values", "1,2,3", "not a whole table: 3 values in 1 line,"},
      {"a value short", whole.substr(0, whole.rfind(',')) + "\r\n",
       "not a whole table: 287 values in 18 lines"},
      {"semicolons", "1;2;3;4;5;6;7;8\r\n" + whole,
       "level-correction file not read (fields are separated by semicolons"},
      {"decimal value", with("102", "1.5"),
       "level-correction file line 2: \"1.5\" is no whole number -32768..32767"},
      {"blank before value", with(",1701", ", 1701"),
       "level-correction file line 18: \" 1701\" is no whole number"},
      {"beyond 16 bits", with("1715", "40000"),
       "line 18: \"40000\" is no whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    EXPECT_FALSE(Read(c.text));
    EXPECT_NE(failure.what.find(c.what), std::string::npos) << failure.what;
    EXPECT_EQ(failure.subject, path_);
    ExpectLines(0);
    EXPECT_EQ(measurements.corrections.mode, CorrectionMode::kBasic);
    EXPECT_FALSE(measurements.corrections.loaded);
  }
}

TEST_F(LevelCorrectionsCsv, MissingFileChangesNothing) {
  EXPECT_TRUE(ReadLevelCorrectionsCsv(failure, measurements, folder_ / "none.csv"));
  EXPECT_EQ(failure.what, "");
  ExpectLines(0);
  EXPECT_EQ(measurements.corrections.mode, CorrectionMode::kBasic);
  EXPECT_FALSE(measurements.corrections.loaded);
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
