#include "ini/ini_to_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration/ct_dat_image.h"
#include "core/run_state.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::TempFolder;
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

TEST_F(IniToImageTest, EmptyFileGivesHeaderDefaultsAndNoRecords) {
  ASSERT_TRUE(Read(""));
  EXPECT_EQ(Text(image_.data() + kHeaderPnpId, kPnpIdSize), Padded("AUO12EF", kPnpIdSize));
  EXPECT_EQ(LoadLEInt32(image_.data() + kHeaderVariant), 0);
  const float gamut[8] = {0.6645f, 0.3196f, 0.2274f, 0.6690f, 0.1426f, 0.0706f, 0.3202f, 0.3313f};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(LoadLEFloat32(image_.data() + kHeaderNativeGamut + 4 * i), gamut[i]) << i;
  }
  EXPECT_TRUE(AllZero(Record(0), kProfileRecordSize * kProfileRecordCount));
}

TEST_F(IniToImageTest, ListedProfileWithoutSectionsGetsDefaults) {
  ASSERT_TRUE(Read("[ColorProfileTypes]\nType[0]=P\n"));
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
  EXPECT_TRUE(AllZero(Record(0) + kRecordRed, 3 * kRampBytes));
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
      "[GammaRamp_sRGB Cool]\n" +
      ramps + "\n\n\n"));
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
  std::string text = "[ColorProfileTypes]\n";
  for (int p = 0; p < 9; ++p)
    text += "Type[" + std::to_string(p) + "]=P" + std::to_string(p) + "\n";
  ASSERT_TRUE(Read(text + "[GammaRamp_P8]\nRed[0]=5\n"));
  for (std::size_t p = 0; p < 8; ++p) {
    EXPECT_EQ(Text(Record(p), 3), Padded("P" + std::to_string(p), 3));
    EXPECT_EQ(Int32At(p, kRecordSrc), 2);
  }
}

TEST_F(IniToImageTest, LongTextsAreCutToTheirFields) {
  const std::string pnpId(60, 'I');
  const std::string name(300, 'N');
  ASSERT_TRUE(Read("[Display]\nPNPID=" + pnpId + "\n[ColorProfileTypes]\nType[0]=" + name + "\n"));
  EXPECT_EQ(Text(image_.data(), kPnpIdSize), std::string(50, 'I'));
  EXPECT_EQ(LoadLEInt32(image_.data() + kHeaderVariant), 0);
  EXPECT_EQ(LoadLEFloat32(image_.data() + kHeaderNativeGamut), 0.6645f);
  EXPECT_EQ(Text(Record(0), 2 * kNameSize), std::string(2 * kNameSize, 'N'));
  EXPECT_EQ(Int32At(0, kRecordSrc), 2);
}

TEST_F(IniToImageTest, MissingRampEntriesRepeatTheEntryBefore) {
  ASSERT_TRUE(
      Read("[ColorProfileTypes]\nType[0]=sRGB Cool\nType[1]=Lacks Red0\nType[2]=Empty\n"
           "[GammaRamp_sRGB Cool]\nRed[0]=100\nRed[5]=500\n"
           "[GammaRamp_Lacks Red0]\nRed[3]=7\n"));
  for (std::size_t j = 0; j < 256; ++j) {
    EXPECT_EQ(RampEntry(0, 0, j), j < 5 ? 100 : 500) << j;
    EXPECT_EQ(RampEntry(0, 1, j), 500) << j;
    EXPECT_EQ(RampEntry(0, 2, j), 500) << j;
    EXPECT_EQ(RampEntry(1, 0, j), j < 3 ? 0 : 7) << j;
    // The carried value starts again at 0 for every profile.
    EXPECT_EQ(RampEntry(2, 2, j), 0) << j;
  }
}

TEST_F(IniToImageTest, RampValuesKeepTheirLow16Bits) {
  ASSERT_TRUE(Read(
      "[ColorProfileTypes]\nType[0]=P\n"
      "[GammaRamp_P]\nRed[0]=70000\nRed[1]=-1\nRed[2]=abc\nRed[3]=99999999999\nRed[4]= 12x\n"));
  EXPECT_EQ(RampEntry(0, 0, 0), 4464);
  EXPECT_EQ(RampEntry(0, 0, 1), 65535);
  EXPECT_EQ(RampEntry(0, 0, 2), 65535);
  EXPECT_EQ(RampEntry(0, 0, 3), 65535);
  EXPECT_EQ(RampEntry(0, 0, 4), 12);
  EXPECT_EQ(RampEntry(0, 2, 255), 12);
}

TEST_F(IniToImageTest, ChangedFileIsSeenByTheNextRead) {
  ASSERT_TRUE(Read("[Display]\nPNPID=AAAAAAA\n"));
  EXPECT_EQ(Text(image_.data(), 7), "AAAAAAA");
  ASSERT_TRUE(Read("[Display]\nPNPID=BBBBBBB\n"));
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
