#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "calibration/calibration_file.h"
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

const char* const kNames[8] = {"sRGB (Default)", "sRGB Cool",  "sRGB Warm",  "Rec.709",
                               "Full",           "sRGB 5600k", "sRGB 4700k", "sRGB 4400k"};
const char* const kChannels[3] = {"Red", "Green", "Blue"};

std::string ReadIniText(const std::string& path) {
  bool allCrLf = false;
  const std::string text = FromCrLf(ReadFile(path), &allCrLf);
  EXPECT_TRUE(allCrLf) << path;
  return text;
}

std::string PrintImage(CCalibrationFile& file, const uint8_t* image) {
  TempFolder dir;
  EXPECT_TRUE(file.WriteIniFromImage(image, dir / "gm_1.ini"));
  return ReadIniText(dir / "gm_1.ini");
}

// A calibration with a comment, a gamut, an identifier and ramps, one of
// them with values outside 16 bits.
void Fill(CCalibrationFile& file) {
  file.SetHeaderComment("; source\n");
  file.SetNativeGamut({{0.6476f, 0.3326f, 0.3161f, 0.6151f, 0.1516f, 0.0488f, 0.3039f, 0.3189f}});
  file.SetDisplay("VAR508O");
  for (unsigned r = 0; r < 21; ++r) {
    std::vector<CurvePoint> points;
    for (int n = 0; n < 256; ++n) points.push_back({double(n), double(r + 256 * n)});
    if (r == 1) points[0].y = -3.5;
    if (r == 1) points[255].y = 70000.0;
    file.SetRamp(r, points);
  }
}

// Both writers print the same calibration; the differences are the ones
// the two forms are known for.
TEST(WriteIniFromImage, DiffersFromWriteIniWhereExpected) {
  KavexCalibrationFile file;
  Fill(file);
  TempFolder dir;
  std::string path = dir / "a.ini";
  ASSERT_TRUE(file.WriteIni(path, false));
  const std::string composed = ReadIniText(path);
  const std::string printed = PrintImage(file, file.image.data());

  // Comment block only in WriteIni.
  EXPECT_EQ(composed.substr(0, 11), "; source\n\n\n");
  EXPECT_EQ(printed.substr(0, 14), "[NativeGamut]\n");
  // The gamut and display sections read the same (gamut values below 10).
  const auto gamuts = printed.find("[Gamuts]\n");
  ASSERT_NE(gamuts, std::string::npos);
  EXPECT_EQ(composed.substr(11, gamuts), printed.substr(0, gamuts));
  // One empty line after the list sections instead of two.
  EXPECT_NE(printed.find("Type[7]=sRGB 4400k\n\n[ColorProfileTypes]\n"), std::string::npos);
  EXPECT_EQ(printed.find("Type[7]=sRGB 4400k\n\n\n"), std::string::npos);
  // Matrix: the record's values with 4 decimals and the same W lines for every
  // profile, including "Full".
  EXPECT_NE(printed.find("[Matrix_Full]\nRx=1.0000\nRy=0.0000\nRz=0.0000\nGx=0.0000\n"
                         "Gy=1.0000\nGz=0.0000\nBx=0.0000\nBy=0.0000\nBz=1.0000\n"
                         "A0[0]=31308\nA1[0]=12920\nA2[0]=55\nA3[0]=2400\nA0[1]=31308\n"),
            std::string::npos);
  EXPECT_NE(printed.find("Wz=0.000000\nWp_Offx=0.000000\nWp_Offy=0.000000\n"
                         "Wp_Offz=0.000000\nSrc=2\nOut=3\n\n[ColorProfileData_Full]\n"),
            std::string::npos);
  EXPECT_NE(composed.find("Src=16\nOut=16\n\n[ColorProfileData_Full]\n"), std::string::npos);
  // Profile data: "Type=0" for every profile.
  EXPECT_NE(printed.find("[ColorProfileData_Rec.709]\ncbSize=0\n"), std::string::npos);
  EXPECT_NE(printed.find("gama_A3= 2458\nType=0\n\n[GammaRamp_Rec.709]\n"), std::string::npos);
  EXPECT_NE(composed.find("gama_A3= 2458\nType= 2\n\n[GammaRamp_Rec.709]\n"), std::string::npos);
  // Ramp values: the int32 given against the image's 16-bit entry.
  EXPECT_NE(composed.find("[GammaRamp_sRGB (Default)]\nRed[0]=-3\n"), std::string::npos);
  EXPECT_NE(printed.find("[GammaRamp_sRGB (Default)]\nRed[0]=65533\n"), std::string::npos);
  EXPECT_NE(composed.find("Red[255]=70000\n"), std::string::npos);
  EXPECT_NE(printed.find("Red[255]=4464\n"), std::string::npos);
  // Three empty lines after each ramp section instead of one.
  EXPECT_NE(printed.find("Blue[255]=65293\n\n\n\n[Matrix_sRGB Cool]\n"), std::string::npos);
  EXPECT_NE(composed.find("Blue[255]=65293\n\n[Matrix_sRGB Cool]\n"), std::string::npos);
  // The end: the last Blue line and three empty lines.
  const std::string end = "Blue[255]=65297\n\n\n\n";
  EXPECT_EQ(printed.substr(printed.size() - end.size()), end);
}

TEST(WriteIniFromImage, AllZeroImage) {
  KavexCalibrationFile file;
  const CtDatImage zero{};
  const std::string text = PrintImage(file, zero.data());
  const std::string start =
      "[NativeGamut]\nRx= 0.0000\nRy= 0.0000\nGx= 0.0000\nGy= 0.0000\nBx= 0.0000\n"
      "By= 0.0000\nWx= 0.0000\nWy= 0.0000\n\n[Display]\nPNPID=\nUpdated=1\n\n[Gamuts]\n";
  EXPECT_EQ(text.substr(0, start.size()), start);
  EXPECT_NE(text.find("[Matrix_sRGB 4400k]\nRx=0.0000\n"), std::string::npos);
  EXPECT_NE(text.find("A3[2]=0\nWx=0.95076\n"), std::string::npos);
  const auto sections = ParseIni(text);
  ASSERT_EQ(sections.size(), 29u);
  const IniSection* ramps = FindSection(sections, "GammaRamp_sRGB 4700k");
  ASSERT_NE(ramps, nullptr);
  ASSERT_EQ(ramps->keys.size(), 768u);
  for (const auto& kv : ramps->keys) EXPECT_EQ(kv.second, "0");
}

TEST(WriteIniFromImage, FiveProfileForm) {
  CCalibrationFile file;
  const std::string text = PrintImage(file, file.image.data());
  const auto sections = ParseIni(text);
  ASSERT_EQ(sections.size(), 20u);
  EXPECT_EQ(sections.back().name, "GammaRamp_Full");
  EXPECT_NE(text.find("Type[4]=Full\n\n[ColorProfileTypes]\n"), std::string::npos);
  EXPECT_EQ(text.find("5600k"), std::string::npos);
}

// An identifier field without a terminator ends at the field's end, not in
// the native gamut that follows it.
TEST(WriteIniFromImage, IdentifierReadsAtMostItsField) {
  KavexCalibrationFile file;
  CtDatImage image{};
  std::memset(image.data(), 'P', kPnpIdSize);
  StoreLEInt32(image.data() + kHeaderVariant, 0x41414141);
  StoreLEFloat32(image.data() + kHeaderNativeGamut, 0.5f);
  const std::string text = PrintImage(file, image.data());
  EXPECT_NE(text.find("\nPNPID=" + std::string(50, 'P') + "\nUpdated=1\n"), std::string::npos);
}

TEST(WriteIniFromImage, ChoosesTheFileAndReportsFailure) {
  KavexCalibrationFile file;
  TempFolder dir;
  {
    WorkingFolder here(dir.path());
    ASSERT_TRUE(file.WriteIniFromImage(file.image.data(), ""));
  }
  EXPECT_FALSE(ReadFile(dir / "gm_1.ini").empty());
  // No ".ini" test: the path is the file.
  ASSERT_TRUE(file.WriteIniFromImage(file.image.data(), dir / "out"));
  EXPECT_EQ(ReadFile(dir / "out"), ReadFile(dir / "gm_1.ini"));

  const std::string missing = JoinPath(dir / "missing", "gm_1.ini");
  EXPECT_FALSE(file.WriteIniFromImage(file.image.data(), missing));
  EXPECT_EQ(file.failure.what.rfind("cannot write gm_1.ini (", 0), 0u) << file.failure.what;
  EXPECT_EQ(file.failure.subject, missing);
  WriteFile(dir / "plain", "keep");
  EXPECT_FALSE(file.WriteIniFromImage(file.image.data(), JoinPath(dir / "plain", "gm_1.ini")));
  EXPECT_EQ(ReadFile(dir / "plain"), "keep");
  std::filesystem::create_directory(dir / "gm_2.ini");
  EXPECT_FALSE(file.WriteIniFromImage(file.image.data(), dir / "gm_2.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "gm_2.ini"));
}

// Image -> text -> values read back: identifier, gamut to 4 decimals, the
// matrices, the A coefficients, the names and the ramps come back.
TEST(WriteIniFromImage, RoundTrip) {
  KavexCalibrationFile file;
  file.SetNativeGamut({{0.64f, 0.33f, 0.3f, 0.6f, 0.15f, 0.06f, 0.3127f, 0.329f}});
  file.SetDisplay("ABC1234");
  uint8_t* image = file.image.data();
  for (std::size_t p = 0; p < 8; ++p) {
    uint8_t* record = image + RecordOffset(p);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        StoreLEFloat64(record + MatrixOffset(row, column), 0.1 * (3 * row + column) - 0.25 * p);
      }
    }
    for (int k = 0; k < 4; ++k) {
      for (int c = 0; c < 3; ++c)
        StoreLEInt32(record + CoefficientOffset(k, c), 1000 * k + 10 * c - 7);
    }
    for (int c = 0; c < 3; ++c) {
      for (std::size_t n = 0; n < 256; ++n) {
        StoreLE16(record + RampOffset(c) + 2 * n,
                  static_cast<uint16_t>((n * 251 + 97 * p + c) & 0xffff));
      }
    }
  }
  const auto sections = ParseIni(PrintImage(file, image));
  ASSERT_EQ(sections.size(), 29u);

  EXPECT_EQ(FindSection(sections, "Display")->Value("PNPID"), "ABC1234");
  const IniSection* gamut = FindSection(sections, "NativeGamut");
  const char* keys[8] = {"Rx", "Ry", "Gx", "Gy", "Bx", "By", "Wx", "Wy"};
  for (int k = 0; k < 8; ++k) {
    const double stored = LoadLEFloat32(image + kHeaderNativeGamut + 4 * k);
    EXPECT_NEAR(std::stod(gamut->Value(keys[k])), stored, 0.5e-4) << keys[k];
  }
  const IniSection* types = FindSection(sections, "GammaRamps");
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(types->Value("Type[" + std::to_string(p) + "]"), kNames[p]);
    const uint8_t* record = image + RecordOffset(p);
    const IniSection* matrix = FindSection(sections, std::string("Matrix_") + kNames[p]);
    ASSERT_NE(matrix, nullptr);
    const char* columns = "RGB";
    const char* rows = "xyz";
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const std::string key = std::string(1, columns[column]) + rows[row];
        EXPECT_NEAR(std::stod(matrix->Value(key)),
                    LoadLEFloat64(record + MatrixOffset(row, column)), 0.5e-4)
            << kNames[p] << " " << key;
      }
    }
    for (int k = 0; k < 4; ++k) {
      for (int c = 0; c < 3; ++c) {
        const std::string key = "A" + std::to_string(k) + "[" + std::to_string(c) + "]";
        EXPECT_EQ(matrix->Value(key), std::to_string(1000 * k + 10 * c - 7)) << key;
      }
    }
    const IniSection* ramps = FindSection(sections, std::string("GammaRamp_") + kNames[p]);
    ASSERT_NE(ramps, nullptr);
    ASSERT_EQ(ramps->keys.size(), 768u);
    for (int c = 0; c < 3; ++c) {
      for (std::size_t n = 0; n < 256; ++n) {
        const auto& kv = ramps->keys[256 * c + n];
        ASSERT_EQ(kv.first, std::string(kChannels[c]) + "[" + std::to_string(n) + "]");
        ASSERT_EQ(kv.second, std::to_string(RampEntry(image, p, c, n)));
      }
    }
  }
}

}  // namespace
}  // namespace lutorix
