#include "ini/ini_to_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration/ct_dat_image.h"
#include "core/run_state.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "support/calibration_ini_text.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::TempFolder;
using lutorix_test::WholeCalibrationIni;
using lutorix_test::WholeIniRampValue;
using lutorix_test::WriteFile;

std::string Text(const uint8_t* field, std::size_t width) {
  return std::string(reinterpret_cast<const char*>(field), width);
}

// `text` followed by zeros up to `width`.
std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), '\0');
}

bool AllZero(const uint8_t* begin, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (begin[i] != 0) return false;
  }
  return true;
}

class IniToImageTest : public ::testing::Test {
 protected:
  // Writes gm_1.ini (LF text, CR LF on disk) and reads it into the image.
  bool Read(const std::string& lfText) {
    WriteFile(path_, ToCrLf(lfText));
    return ReadBack();
  }
  // Reads gm_1.ini as it is on disk into image_.
  bool ReadBack() {
    const std::optional<CtDatImage> read = ReadIniIntoCtImage(run.failure, path_);
    if (read) image_ = *read;
    return read.has_value();
  }
  // Profile record p of the image read, and fields of it.
  const uint8_t* Record(std::size_t p) const { return image_.data() + RecordOffset(p); }
  uint16_t RampEntry(std::size_t p, int channel, std::size_t j) const {
    return LoadLE16(Record(p) + RampOffset(channel) + 2 * j);
  }
  int32_t Int32At(std::size_t p, std::size_t offset) const {
    return LoadLEInt32(Record(p) + offset);
  }

  RunState run;
  CtDatImage image_{};
  TempFolder folder_;
  const std::string path_ = folder_ / "gm_1.ini";
};

TEST_F(IniToImageTest, RefusesUnknownNamesAndMissingFiles) {
  WriteFile(folder_ / "panel.ini", "[Display]\r\nPNPID=X\r\n");
  EXPECT_FALSE(ReadIniIntoCtImage(run.failure, folder_ / "panel.ini"));
  EXPECT_EQ(run.failure.what, "not a calibration INI file name");
  EXPECT_FALSE(ReadIniIntoCtImage(run.failure, folder_ / "GM_1.INI"));
  EXPECT_FALSE(ReadIniIntoCtImage(run.failure, path_));
  // The system's reason follows in brackets, worded by the system.
  EXPECT_EQ(run.failure.what.rfind("cannot read INI file (", 0), 0u) << run.failure.what;
  EXPECT_EQ(run.failure.subject, path_);
}

// What a file leaves out or bends that the calibration read would depend
// on: refused, with the line and key named, rather than filled in with a
// built-in default or cut to 16 bits.
TEST_F(IniToImageTest, RefusesWhatWouldBeDefaultedOrBent) {
  const std::string whole = WholeCalibrationIni({"sRGB (Default)", "Mine"});
  // `whole` with the first line starting with `from` replaced by `to`
  // (removed when `to` is empty).
  const auto with = [&whole](const std::string& from, const std::string& to) {
    const std::size_t at = whole.rfind(from, 0) == 0 ? 0 : whole.find("\n" + from) + 1;
    const std::size_t end = whole.find('\n', at) + 1;
    return whole.substr(0, at) + (to.empty() ? "" : to + "\n") + whole.substr(end);
  };
  const std::string seven = WholeCalibrationIni({"P"}, "LTX0001", 128, true);
  const struct {
    const char* name;
    std::string text;
    const char* what;
  } cases[] = {
      {"empty file", "", "gm_1.ini: no [Display] section"},
      {"no identifier", with("PNPID=", ""), "gm_1.ini line 11: [Display] has no PNPID"},
      {"no gamut", with("[NativeGamut]", "[Other]"), "gm_1.ini: no [NativeGamut] section"},
      {"gamut key missing", with("Wy=", ""), "gm_1.ini line 1: [NativeGamut] has no Wy"},
      {"gamut no number", with("Gx=", "Gx=abc"), "gm_1.ini line 4: Gx=abc is not a number"},
      {"no profiles", with("[ColorProfileTypes]", "[Listed]"),
       "gm_1.ini: no profiles listed in [ColorProfileTypes]"},
      {"no ramp section", with("[GammaRamp_Mine]", "[GammaRamp_Yours]"),
       "gm_1.ini: no [GammaRamp_Mine] section"},
      {"entry deleted", with("Green[77]=", ""),
       "gm_1.ini line 27: [GammaRamp_sRGB (Default)] has no Green[77]"},
      {"beyond 16 bits", with("Blue[255]=", "Blue[255]=70000"),
       "line 795: Blue[255]=70000 is no whole number 0..65535"},
      {"below zero", with("Blue[10]=", "Blue[10]=-5"),
       "line 550: Blue[10]=-5 is no whole number 0..65535"},
      {"letter inside", with("Red[100]=", "Red[100]=25x0"),
       "line 128: Red[100]=25x0 is no whole number 0..65535"},
      {"no number", with("Red[2]=", "Red[2]=abc"), "Red[2]=abc is no whole number"},
      {"beyond int", with("Red[3]=", "Red[3]=99999999999"), "Red[3]=99999999999 is no whole"},
      {"plus sign", with("Red[4]=", "Red[4]=+771"), "Red[4]=+771 is no whole number"},
      {"leading zero", with("Red[5]=", "Red[5]=01285"), "Red[5]=01285 is no whole number"},
      {"too many lines", whole + [] {
         std::string comments;
         for (int n = 0; n < 65536; ++n) comments += ";\n";
         return comments;
       }(), "gm_1.ini: more than 65536 lines"},
      {"7-bit entry in use deleted",
       seven.substr(0, seven.find("Red[50]=")) + seven.substr(seven.find("Red[51]=")),
       "[GammaRamp_P] has no Red[50]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Read(c.text));
    EXPECT_NE(run.failure.what.find(c.what), std::string::npos) << run.failure.what;
    EXPECT_EQ(run.failure.subject, path_);
  }
}

TEST_F(IniToImageTest, ProfileWithoutMatrixOrDataGetsTheirDefaults) {
  ASSERT_TRUE(Read(WholeCalibrationIni({"P"}))) << run.failure.what;
  EXPECT_EQ(Text(Record(0) + kRecordName, kNameSize), Padded("P", kNameSize));
  EXPECT_EQ(Text(Record(0) + kRecordAltName, kNameSize), Padded("P", kNameSize));
  EXPECT_EQ(Int32At(0, kRecordSrc), 2);
  EXPECT_EQ(Int32At(0, kRecordOut), 3);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(LoadLEFloat64(Record(0) + MatrixOffset(row, column)), row == column ? 1.0 : 0.0);
    }
  }
  const int32_t coefficients[4] = {31308, 12920, 55, 2400};
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Int32At(0, CoefficientOffset(k, c)), coefficients[k]);
  }
  EXPECT_EQ(LoadLEFloat64(Record(0) + kRecordWx), 0.95076);
  EXPECT_EQ(LoadLEFloat64(Record(0) + kRecordWy), 1.0);
  EXPECT_EQ(LoadLEFloat64(Record(0) + kRecordWz), 1.088754);
  EXPECT_TRUE(AllZero(Record(0) + kRecordWpOffx, kRecordCbSize + 4 - kRecordWpOffx));
  const int32_t data[14] = {200,  20513, 21561, 41943, 21627, 19661, 39322,
                            9830, 3932,  41,    13230, 56,    2458,  0};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(Int32At(0, kRecordWhtLuminance + 4 * i), data[i]) << i;
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < 256; ++j) {
      EXPECT_EQ(RampEntry(0, c, j), WholeIniRampValue(0, c, j)) << c << " " << j;
    }
  }
  EXPECT_TRUE(AllZero(Record(1), kProfileRecordSize));
}

TEST_F(IniToImageTest, ReadsTheProgramsOwnLayout) {
  std::string ramps;
  for (const char* channel : {"Red", "Green", "Blue"}) {
    for (int j = 0; j < 256; ++j) {
      ramps += std::string(channel) + "[" + std::to_string(j) + "]=" + std::to_string(j * 7) + "\n";
    }
  }
  ASSERT_TRUE(Read(
      "[NativeGamut]\nRx= 0.6476\nRy= 0.3301\nGx= 0.3\nGy= 0.6\nBx= 0.15\nBy= 0.06\nWx= 0.3127\n"
      "Wy= 0.3290\n\n[Display]\nPNPID=VAR508O\nUpdated=1\n\n"
      "[ColorProfileTypes]\nType[0]=sRGB (Default)\nType[1]=sRGB Cool\n\n\n"
      "[Matrix_sRGB Cool]\nRx=0.11\nRy=0.12\nRz=0.13\nGx=0.21\nGy=0.22\nGz=0.23\nBx=0.31\n"
      "By=0.32\nBz=0.33\nA0[0]=1\nWx=9\nSrc=16\n\n"
      "[ColorProfileData_sRGB Cool]\ncbSize=7\nwhtLuminance= 200\nwhtX= 123\nredY=-4\n"
      "gama_A0= 12abc\nType= 2\n\n"
      "[GammaRamp_sRGB (Default)]\n" + ramps + "\n[GammaRamp_sRGB Cool]\n" +
      ramps + "\n\n\n")) << run.failure.what;
  EXPECT_EQ(Text(image_.data(), kPnpIdSize), Padded("VAR508O", kPnpIdSize));
  EXPECT_EQ(LoadLEFloat32(image_.data() + kHeaderNativeGamut), 0.6476f);
  EXPECT_EQ(LoadLEFloat32(image_.data() + kHeaderNativeGamut + 28), 0.3290f);
  EXPECT_EQ(Text(Record(1), 10), Padded("sRGB Cool", 10));
  // Key Gx is row x, column G.
  const double matrix[3][3] = {{0.11, 0.21, 0.31}, {0.12, 0.22, 0.32}, {0.13, 0.23, 0.33}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(LoadLEFloat64(Record(1) + MatrixOffset(row, column)), matrix[row][column]);
    }
  }
  // The file's A, W, Src lines do not reach the record.
  EXPECT_EQ(Int32At(1, CoefficientOffset(0, 0)), 31308);
  EXPECT_EQ(LoadLEFloat64(Record(1) + kRecordWx), 0.95076);
  EXPECT_EQ(Int32At(1, kRecordSrc), 2);
  EXPECT_EQ(Int32At(1, kRecordCbSize), 0);
  EXPECT_EQ(Int32At(1, kRecordWhtLuminance), 200);
  EXPECT_EQ(Int32At(1, kRecordWhtX), 123);
  EXPECT_EQ(Int32At(1, kRecordRedY), -4);
  EXPECT_EQ(Int32At(1, kRecordGamaA0), 12);
  EXPECT_EQ(Int32At(1, kRecordGamaA1), 13230);
  EXPECT_EQ(Int32At(1, kRecordType), 2);
  for (int c = 0; c < 3; ++c) {
    for (std::size_t j = 0; j < 256; ++j) EXPECT_EQ(RampEntry(1, c, j), j * 7) << c << " " << j;
  }
}

TEST_F(IniToImageTest, OnlyEightProfilesAreRead) {
  std::vector<std::string> names;
  for (int p = 0; p < 9; ++p) names.push_back("P" + std::to_string(p));
  // The ninth profile's ramps are neither read nor judged.
  std::string text = WholeCalibrationIni(names);
  text.replace(text.find("[GammaRamp_P8]\nRed[0]=0"), 23, "[GammaRamp_P8]\nRed[0]=x");
  ASSERT_TRUE(Read(text)) << run.failure.what;
  for (std::size_t p = 0; p < 8; ++p) {
    EXPECT_EQ(Text(Record(p), 3), Padded("P" + std::to_string(p), 3));
    EXPECT_EQ(Int32At(p, kRecordSrc), 2);
  }
}

TEST_F(IniToImageTest, LongTextsAreCutToTheirFields) {
  const std::string pnpId(60, 'I');
  const std::string name(300, 'N');
  ASSERT_TRUE(Read(WholeCalibrationIni({name}, pnpId))) << run.failure.what;
  EXPECT_EQ(Text(image_.data(), kPnpIdSize), std::string(50, 'I'));
  EXPECT_EQ(LoadLEInt32(image_.data() + kHeaderVariant), 0);
  EXPECT_EQ(LoadLEFloat32(image_.data() + kHeaderNativeGamut), 0.64f);
  EXPECT_EQ(Text(Record(0), 2 * kNameSize), std::string(2 * kNameSize, 'N'));
  EXPECT_EQ(Int32At(0, kRecordSrc), 2);
}

// A 7-bit calibration uses entries 0..127 of each ramp: the rest may be left
// out, and then repeat the entry before them, as the reader carries it.
TEST_F(IniToImageTest, SevenBitCalibrationMayLeaveOutTheEntriesItDoesNotUse) {
  ASSERT_TRUE(Read(WholeCalibrationIni({"P"}, "LTX0001", 128, true))) << run.failure.what;
  for (int c = 0; c < 3; ++c) {
    for (std::size_t j = 0; j < 256; ++j) EXPECT_EQ(RampEntry(0, c, j), 2 * std::min<std::size_t>(j, 127)) << j;
  }
  // An 8-bit one may not.
  EXPECT_FALSE(Read(WholeCalibrationIni({"P"}, "LTX0001", 128)));
  EXPECT_NE(run.failure.what.find("[GammaRamp_P] has no Red[128]"), std::string::npos)
      << run.failure.what;
}

// An empty identifier is what the file holds: read as empty.
TEST_F(IniToImageTest, EmptyIdentifierIsReadAsEmpty) {
  ASSERT_TRUE(Read(WholeCalibrationIni({"P"}, ""))) << run.failure.what;
  EXPECT_TRUE(AllZero(image_.data() + kHeaderPnpId, kPnpIdSize));
}

// A native gamut value beyond single precision reads as 0, rather than as an
// infinity in CT.dat.
TEST_F(IniToImageTest, GamutBeyondSinglePrecisionReadsAsZero) {
  std::string text = WholeCalibrationIni({"P"});
  text.replace(text.find("Rx= 0.6400"), 10, "Rx=1e300");
  text.replace(text.find("Ry= 0.3300"), 10, "Ry=-1e39");
  ASSERT_TRUE(Read(text)) << run.failure.what;
  EXPECT_EQ(LoadLE32(image_.data() + kHeaderNativeGamut), 0u);
  EXPECT_EQ(LoadLE32(image_.data() + kHeaderNativeGamut + 4), 0u);
  EXPECT_EQ(LoadLEFloat32(image_.data() + kHeaderNativeGamut + 8), 0.3f);
}

TEST_F(IniToImageTest, ChangedFileIsSeenByTheNextRead) {
  ASSERT_TRUE(Read(WholeCalibrationIni({"P"}, "AAAAAAA")));
  EXPECT_EQ(Text(image_.data(), 7), "AAAAAAA");
  ASSERT_TRUE(Read(WholeCalibrationIni({"P"}, "BBBBBBB")));
  EXPECT_EQ(Text(image_.data(), 7), "BBBBBBB");
}

TEST_F(IniToImageTest, RoundTripThroughTheImageWriter) {
  KavexCalibrationFile calibration;
  uint8_t* image = calibration.image.data();
  std::memcpy(image + kHeaderPnpId, "VAR508O", 7);
  for (int i = 0; i < 8; ++i) StoreLEFloat32(image + kHeaderNativeGamut + 4 * i, 0.1f * (i + 1));
  uint8_t* record = image + RecordOffset(2);
  StoreLEFloat64(record + MatrixOffset(0, 1), 0.1234);
  StoreLEFloat64(record + MatrixOffset(2, 0), -0.5678);
  for (int c = 0; c < 3; ++c) {
    for (std::size_t j = 0; j < 256; ++j) {
      StoreLE16(record + RampOffset(c) + 2 * j, static_cast<uint16_t>(65535 - 250 * j - c));
    }
  }
  ASSERT_TRUE(calibration.WriteIniFromImage(image, path_));
  ASSERT_TRUE(ReadBack());
  EXPECT_EQ(Text(image_.data(), kPnpIdSize), Text(image, kPnpIdSize));
  EXPECT_EQ(LoadLEInt32(image_.data() + kHeaderVariant), 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(LoadLEFloat32(image_.data() + kHeaderNativeGamut + 4 * i), 0.1f * (i + 1), 5e-5);
  }
  for (std::size_t p = 0; p < kProfileRecordCount; ++p) {
    const uint8_t* written = image + RecordOffset(p);
    EXPECT_EQ(Text(Record(p), 2 * kNameSize), Text(written, 2 * kNameSize)) << p;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        EXPECT_NEAR(LoadLEFloat64(Record(p) + MatrixOffset(row, column)),
                    LoadLEFloat64(written + MatrixOffset(row, column)), 5e-5);
      }
    }
    EXPECT_EQ(Int32At(p, kRecordType), 0);
    EXPECT_EQ(0, std::memcmp(Record(p) + kRecordRed, written + kRecordRed, 3 * kRampBytes)) << p;
  }
}

}  // namespace
}  // namespace lutorix
