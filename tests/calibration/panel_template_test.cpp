#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "calibration/calibration_file.h"
#include "calibration/template_ramps.h"
#include "calibration_test_support.h"
#include "platform/byte_order.h"
#include "platform/paths.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::FindSection;
using lutorix_test::FromCrLf;
using lutorix_test::IniSection;
using lutorix_test::ParseIni;
using lutorix_test::RampEntry;
using lutorix_test::ReadFile;
using lutorix_test::SplitLf;
using lutorix_test::TempFolder;
using lutorix_test::WorkingFolder;
using lutorix_test::WriteFile;

const char* const kNames[5] = {"sRGB (Default)", "sRGB Cool", "sRGB Warm", "Rec.709", "Full"};
const char* const kChannels[3] = {"Red", "Green", "Blue"};

// The reference panel's values at the levels that tell its ramps apart.
const int kLevels[9] = {1, 2, 16, 32, 64, 128, 192, 254, 255};
const struct {
  int profile;
  int channel;
  int values[9];
} kTellingRows[] = {
    {0, 1, {250, 501, 4033, 8128, 16165, 32404, 48724, 63904, 64129}},
    {0, 2, {218, 438, 3643, 7853, 16142, 32313, 48030, 61556, 61730}},
    {1, 0, {213, 427, 3419, 6851, 13719, 27635, 41887, 57195, 57482}},
    {1, 1, {226, 453, 3625, 7236, 14333, 28894, 43888, 59432, 59706}},
    {2, 1, {221, 443, 3585, 7335, 14691, 29513, 44396, 58235, 58440}},
    {2, 2, {131, 263, 2398, 5988, 12845, 25997, 38712, 49624, 49764}},
    {3, 0, {189, 378, 3124, 6678, 14323, 30705, 47963, 65252, 65535}},
    {3, 1, {184, 369, 3063, 6600, 14077, 30246, 47361, 63879, 64129}},
    {3, 2, {160, 321, 2767, 6378, 14058, 30161, 46686, 61532, 61730}},
};
const int kIdentityRamps[6][2] = {{0, 0}, {1, 2}, {2, 0}, {4, 0}, {4, 1}, {4, 2}};

// The ramps of the template text: [profile][channel][level].
std::vector<std::vector<std::vector<long>>> TextRamps(const std::string& text) {
  const auto sections = ParseIni(text);
  std::vector<std::vector<std::vector<long>>> ramps(5, std::vector<std::vector<long>>(3));
  for (int p = 0; p < 5; ++p) {
    const IniSection* section = FindSection(sections, std::string("GammaRamp_") + kNames[p]);
    EXPECT_NE(section, nullptr);
    if (!section) continue;
    EXPECT_EQ(section->keys.size(), 768u);
    for (std::size_t i = 0; i < section->keys.size(); ++i) {
      const int c = static_cast<int>(i / 256);
      EXPECT_EQ(section->keys[i].first,
                std::string(kChannels[c]) + "[" + std::to_string(i % 256) + "]");
      ramps[p][c].push_back(std::stol(section->keys[i].second));
    }
  }
  return ramps;
}

TEST(PanelTemplate, FileSizeLinesAndEnd) {
  CCalibrationFile file;
  TempFolder dir;
  {
    WorkingFolder here(dir.path());
    ASSERT_TRUE(file.WriteTemplateIni(""));
  }
  const std::string bytes = ReadFile(dir / "gm_1.ini");
  EXPECT_EQ(bytes.size(), 62515u + 4130u);
  bool allCrLf = false;
  const std::string text = FromCrLf(bytes, &allCrLf);
  EXPECT_TRUE(allCrLf);
  EXPECT_EQ(text.size(), 62515u);
  EXPECT_EQ(text, file.iniText);
  const auto lines = SplitLf(text);
  EXPECT_EQ(lines.size(), 4130u);
  EXPECT_EQ(lines.back(), "Blue[255]=65535");
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(lines[0], "[NativeGamut]");
  EXPECT_EQ(lines[1], "Rx= 0.6476");
  EXPECT_EQ(lines[8], "Wy= 0.3189");
  EXPECT_EQ(lines[11], "PNPID=VAR508O");

  // A path is used as it is, with or without ".ini".
  ASSERT_TRUE(file.WriteTemplateIni(dir / "panel"));
  EXPECT_EQ(ReadFile(dir / "panel"), bytes);
}

// The text is what WriteIni writes for a five-profile calibration of the same
// panel, without the final empty line.
TEST(PanelTemplate, HasTheLayoutOfWriteIni) {
  CCalibrationFile panel;
  panel.SetNativeGamut({{0.6476f, 0.3326f, 0.3161f, 0.6151f, 0.1516f, 0.0488f, 0.3039f, 0.3189f}});
  panel.SetDisplay("VAR508O");
  const unsigned rampIndex[4][3] = {{1, 7, 13}, {2, 8, 14}, {0, 6, 12}, {18, 19, 20}};
  for (int p = 0; p < 4; ++p) {
    for (int c = 0; c < 3; ++c) {
      std::vector<CurvePoint> points;
      for (int n = 0; n < 256; ++n) points.push_back({double(n), double(kTemplateRamps[p][c][n])});
      panel.SetRamp(rampIndex[p][c], points);
    }
  }
  TempFolder dir;
  std::string path = dir / "composed.ini";
  ASSERT_TRUE(panel.WriteIni(path, false));
  CCalibrationFile file;
  ASSERT_TRUE(file.WriteTemplateIni(dir / "template.ini"));
  EXPECT_EQ(ReadFile(dir / "template.ini") + "\r\n", ReadFile(path));
}

TEST(PanelTemplate, RampsPassTheTellingRowsAndRiseSteadily) {
  CCalibrationFile file;
  TempFolder dir;
  ASSERT_TRUE(file.WriteTemplateIni(dir / "gm_1.ini"));
  const auto ramps = TextRamps(file.iniText);
  for (const auto& row : kTellingRows) {
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(ramps[row.profile][row.channel][kLevels[k]], row.values[k])
          << kNames[row.profile] << " " << kChannels[row.channel] << "[" << kLevels[k] << "]";
    }
  }
  for (const auto& identity : kIdentityRamps) {
    for (int n = 0; n < 256; ++n) ASSERT_EQ(ramps[identity[0]][identity[1]][n], 257 * n);
  }
  for (int p = 0; p < 5; ++p) {
    for (int c = 0; c < 3; ++c) {
      const auto& ramp = ramps[p][c];
      ASSERT_EQ(ramp.size(), 256u);
      EXPECT_EQ(ramp[0], 0);
      for (int n = 1; n < 256; ++n) {
        EXPECT_GE(ramp[n] - ramp[n - 1], 131)
            << kNames[p] << " " << kChannels[c] << "[" << n << "]";
      }
    }
  }
  // The Rec.709 ramps sag below the straight line at mid level.
  for (int c = 0; c < 3; ++c) EXPECT_LT(ramps[3][c][128] * 255, ramps[3][c][255] * 128);
}

TEST(PanelTemplate, LoadTemplateImage) {
  KavexCalibrationFile file;
  const CtDatImage fresh = file.image;
  ASSERT_TRUE(file.LoadTemplateImage());
  EXPECT_EQ(file.pnpId, "VAR508O");
  EXPECT_EQ(file.displayText, "[Display]\nPNPID=VAR508O\nUpdated=1\n");
  EXPECT_TRUE(file.nativeGamutText.empty());
  uint8_t image[kCtDatImageSize];
  ASSERT_TRUE(file.CopyImage(image));
  EXPECT_EQ(std::memcmp(image, "VAR508O\0", 8), 0);
  EXPECT_EQ(LoadLEInt32(image + kHeaderVariant), 2);
  const float gamut[8] = {0.6476f, 0.3326f, 0.3161f, 0.6151f, 0.1516f, 0.0488f, 0.3039f, 0.3189f};
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(LoadLEFloat32(image + kHeaderNativeGamut + 4 * k), gamut[k]);

  // The image holds the text's ramps in records 0..3.
  CCalibrationFile text;
  TempFolder dir;
  ASSERT_TRUE(text.WriteTemplateIni(dir / "gm_1.ini"));
  const auto ramps = TextRamps(text.iniText);
  for (std::size_t p = 0; p < 5; ++p) {
    for (int c = 0; c < 3; ++c) {
      for (std::size_t n = 0; n < 256; ++n) {
        ASSERT_EQ(RampEntry(image, p, c, n), ramps[p][c][n]) << p << " " << c << " " << n;
      }
    }
  }
  // Everything outside the identifier, gamut and records 0..3's ramps is as
  // Reset left it, so records 5..7 keep their zero ramps.
  for (std::size_t i = kHeaderSize; i < kCtDatImageSize; ++i) {
    const std::size_t p = (i - kHeaderSize) / kProfileRecordSize;
    const std::size_t offset = (i - kHeaderSize) % kProfileRecordSize;
    if (p < 4 && offset >= kRecordRed) continue;
    ASSERT_EQ(image[i], fresh[i]) << "byte " << i;
  }
  for (std::size_t p = 5; p < 8; ++p) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(RampEntry(image, p, c, 255), 0);
  }
}

TEST(PanelTemplate, FailedWriteLeavesFilesAlone) {
  CCalibrationFile file;
  TempFolder dir;
  const std::string missing = JoinPath(dir / "missing", "gm_1.ini");
  EXPECT_FALSE(file.WriteTemplateIni(missing));
  EXPECT_EQ(file.failure.what.rfind("cannot write gm_1.ini (", 0), 0u) << file.failure.what;
  EXPECT_EQ(file.failure.subject, missing);
  WriteFile(dir / "plain", "keep");
  EXPECT_FALSE(file.WriteTemplateIni(JoinPath(dir / "plain", "gm_1.ini")));
  EXPECT_EQ(ReadFile(dir / "plain"), "keep");
  std::filesystem::create_directory(dir / "gm_1.ini");
  EXPECT_FALSE(file.WriteTemplateIni(dir / "gm_1.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "gm_1.ini"));
}

}  // namespace
}  // namespace lutorix
