#include "sourcedata/source_files.h"

#include <gtest/gtest.h>

#include "platform/paths.h"

namespace lutorix {
namespace {

// Test paths are written with '/'; the program joins with its own separator.
std::string P(std::string path) {
  for (char& c : path) {
    if (c == '/') c = kPathSeparator;
  }
  return path;
}

TEST(SourceFiles, PathRules) {
  struct Case {
    const SourceLayout* layout;
    const char* given;
    const char* measurement;
    const char* fallback;
    const char* correction;
  };
  const Case cases[] = {
      {&kDatLayout, "m", "m/LCD_B.dat", "m/LCD_A.dat", "m/LCD_C.dat"},
      {&kDatLayout, "m/x.dat", "m/x.dat", "m/LCD_A.dat", "m/LCD_C.dat"},
      {&kDatLayout, "m/x.bin", "m/x.bin", "m/LCD_A.dat", "m/LCD_C.dat"},
      // A folder whose name contains ".dat" is taken as a file name.
      {&kDatLayout, "m/my.data", "m/my.data", "m/LCD_A.dat", "m/LCD_C.dat"},
      // ".DAT" is not ".dat": the test is case-sensitive.
      {&kDatLayout, "m/X.DAT", "m/X.DAT/LCD_B.dat", "m/X.DAT/LCD_A.dat", "m/X.DAT/LCD_C.dat"},
      // No folder part: the companions lie in the working folder.
      {&kDatLayout, "x.dat", "x.dat", "LCD_A.dat", "LCD_C.dat"},
      {&kDatLayout, "", "LCD_B.dat", "LCD_A.dat", "LCD_C.dat"},
      {&kBinLayout, "m", "m/native.bin", "m/backup.bin", "m/adj.bin"},
      {&kBinLayout, "m/p.bin", "m/p.bin", "m/backup.bin", "m/adj.bin"},
      {&kBinLayout, "m/x.dat", "m/x.dat/native.bin", "m/x.dat/backup.bin", "m/x.dat/adj.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout->kind) + " '" + c.given + "'");
    const std::string given = P(c.given);
    const std::string measurement = MeasurementPath(*c.layout, given);
    EXPECT_EQ(measurement, P(c.measurement));
    EXPECT_EQ(FallbackPath(*c.layout, measurement), P(c.fallback));
    EXPECT_EQ(CorrectionPath(*c.layout, given), P(c.correction));
  }
}

}  // namespace
}  // namespace lutorix
