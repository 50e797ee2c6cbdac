#include "info/file_kind.h"

#include <gtest/gtest.h>

namespace lutorix {
namespace {

std::string Binary(std::size_t size, std::size_t magicAt = std::string::npos) {
  std::string bytes(size, '\x01');
  bytes[size / 2] = '\0';
  if (magicAt != std::string::npos) bytes.replace(magicAt, 4, "_xyY");
  return bytes;
}

TEST(FileKind, ByLayoutThenNameThenText) {
  const std::string measurements = "0,0,0,0.3,0.3,0.2\r\n17,17,17,0.31,0.32,1.5\r\n";
  const struct {
    const char* path;
    std::string bytes;
    FileKind kind;
  } cases[] = {
      // Size and magic leave no doubt, whatever the name.
      {"x/native.bin", Binary(18342), FileKind::kCtDat},
      {"x/native.bin", Binary(753, 0), FileKind::kDatSource},
      {"x/LCD_B.dat", Binary(769, 732), FileKind::kBinSource},
      // The program's own text outputs and a tolerances file, by their
      // marks, whatever the name.
      {"x/lot.csv", "\xEF\xBB\xBFpanel,source,profile,verdict,white_delta_e2000\r\n",
       FileKind::kLotCsv},
      {"x/lot.csv", "panel,source,profile,verdict,white_delta_e2000\r\n", FileKind::kLotCsv},
      {"x/a.ini", "{\r\n  \"panels\": 3,\r\n  \"pass\": 3,\r\n  \"lot\": [\r\n",
       FileKind::kLotJson},
      {"x/lot.html", "<!DOCTYPE html>\r\n<head>\r\n<title>Lot summary</title>\r\n",
       FileKind::kLotPage},
      {"x/r.csv", "<!DOCTYPE html>\r\n<head>\r\n<title>Calibration report</title>\r\n",
       FileKind::kReportPage},
      {"x/gm_1.ini", "; limits\r\n[sRGB Warm]\r\n white_delta_xy = 0.01\r\n",
       FileKind::kTolerances},
      {"x/a.json",
       "{\r\n  \"schema_version\": 1,\r\n  \"program\": \"lutorix 0.1.0\",\r\n"
       "  \"command_line\": \"lutorix --lot in out\",\r\n",
       FileKind::kLotJson},
      {"x/lot.jsonl",
       "{\"panel\":\"p1\",\"identifier\":\"p1\",\"source\":\"p1.csv\",\"options\":\"-c\","
       "\"recorded\":\"2027-01-02T19:00:00Z\",\"verdict\":\"pass\",\"files\":[]}\r\n",
       FileKind::kLotRecords},
      {"x/station.ini", "; bench\r\n[station]\r\nname = 2\r\n", FileKind::kStationFile},
      // Then the name, so a damaged file is still described as what it is.
      {"x/CT.dat", Binary(100), FileKind::kCtDat},
      {"x/ct.DAT", "", FileKind::kCtDat},
      {"x/LCD_A.dat", Binary(753), FileKind::kDatSource},
      {"backup.bin", Binary(10), FileKind::kBinSource},
      {"x/adj.bin", Binary(288), FileKind::kCorrectionTable},
      {"x/LCD_C.dat", Binary(7), FileKind::kCorrectionTable},
      {"x/lxCorrections.csv", measurements, FileKind::kCorrectionCsv},
      {"x/panel.ini", "no sections", FileKind::kCalibrationIni},
      {"x/m.csv", "1,2,3\r\n", FileKind::kMeasurementCsv},
      // Then what the content looks like.
      {"x/a.bin", Binary(40, 0), FileKind::kDatSource},
      {"x/a", Binary(576), FileKind::kCorrectionTable},
      {"x/a.txt", "; comment\r\n[NativeGamut]\r\nRx=0.6\r\n", FileKind::kCalibrationIni},
      {"x/a.txt", measurements, FileKind::kMeasurementCsv},
      {"x/a.txt", "1,-2,+3\r\n4,5,x\r\n7,8,9,10\r\n", FileKind::kCorrectionCsv},
      {"x/a.txt", "", FileKind::kUnknown},
      // Markup and JSON the program did not write.
      {"x/a.txt", "<!DOCTYPE html>\r\n<title>Other</title>\r\n", FileKind::kUnknown},
      {"x/a", " {\"a\": 1, \"b\": 2}\n", FileKind::kUnknown},
      {"x/a.txt", Binary(10), FileKind::kUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectFileKind(c.path, c.bytes), c.kind)
        << c.path << " (" << c.bytes.size() << " bytes)";
  }
}

}  // namespace
}  // namespace lutorix
