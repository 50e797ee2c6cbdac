#include "calibration/calibration_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "calibration_test_support.h"
#include "core/run_state.h"
#include "platform/byte_order.h"
#include "platform/paths.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::RampEntry;
using lutorix_test::ReadFile;
using lutorix_test::TempFolder;

const char* const kNames[8] = {"sRGB (Default)", "sRGB Cool",  "sRGB Warm",  "Rec.709",
                               "Full",           "sRGB 5600k", "sRGB 4700k", "sRGB 4400k"};
const int32_t kTypes[8] = {0, 4, 5, 2, 3, 6, 7, 8};

std::string FieldText(const uint8_t* field, std::size_t size) {
  const void* end = std::memchr(field, 0, size);
  return std::string(reinterpret_cast<const char*>(field),
                     end ? static_cast<const uint8_t*>(end) - field : size);
}

std::vector<CurvePoint> Points(std::initializer_list<double> ys) {
  std::vector<CurvePoint> points;
  for (const double y : ys) points.push_back({static_cast<double>(points.size()), y});
  return points;
}

bool AllZero(const uint8_t* p, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

TEST(CalibrationFile, FreshEightProfileText) {
  KavexCalibrationFile file;
  ASSERT_EQ(file.profileNames.size(), 8u);
  ASSERT_EQ(file.typeLines.size(), 8u);
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(file.profileNames[p], kNames[p]);
    EXPECT_EQ(file.typeLines[p], "Type[" + std::to_string(p) + "]=" + kNames[p] + "\n");
  }
  ASSERT_EQ(file.sectionHeaders.size(), 29u);
  const char* fixed[5] = {"[NativeGamut]\n", "[Display]\n", "[Gamuts]\n", "[ColorProfileTypes]\n",
                          "[GammaRamps]\n"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(file.sectionHeaders[i], fixed[i]);
  EXPECT_EQ(file.sectionHeaders[5], "[Matrix_sRGB (Default)]\n");
  EXPECT_EQ(file.sectionHeaders[6], "[ColorProfileData_sRGB (Default)]\n");
  EXPECT_EQ(file.sectionHeaders[7], "[GammaRamp_sRGB (Default)]\n");
  EXPECT_EQ(file.sectionHeaders[28], "[GammaRamp_sRGB 4400k]\n");

  const char* channels[3] = {"Red", "Green", "Blue"};
  for (int c = 0; c < 3; ++c) {
    const std::vector<std::string> lines = file.RampLines(21 + c);
    ASSERT_EQ(lines.size(), 256u);
    for (int n = 0; n < 256; ++n) {
      EXPECT_EQ(lines[n], std::string(channels[c]) + "[" + std::to_string(n) +
                              "]=" + std::to_string(257 * n) + "\n");
    }
  }
  for (int r = 0; r < 21; ++r) EXPECT_TRUE(file.RampLines(r).empty()) << r;
  ASSERT_EQ(file.fullRampPoints.size(), 256u);
  EXPECT_EQ(file.fullRampPoints[255], std::make_pair(255, 65535));
  EXPECT_TRUE(file.headerComment.empty());
  EXPECT_TRUE(file.nativeGamutText.empty());
  EXPECT_TRUE(file.displayText.empty());
}

TEST(CalibrationFile, FreshEightProfileImage) {
  KavexCalibrationFile file;
  const uint8_t* image = file.image.data();
  EXPECT_TRUE(AllZero(image, 50));
  EXPECT_EQ(image[50], 2);
  EXPECT_TRUE(AllZero(image + 51, 3));
  EXPECT_TRUE(AllZero(image + 54, 32));
  EXPECT_EQ(FieldText(image + 86, 255), "sRGB (Default)");
  EXPECT_EQ(FieldText(image + 341, 255), "sRGB (Default)");
  EXPECT_EQ(LoadLEInt32(image + 596), 2);
  EXPECT_EQ(LoadLEInt32(image + 600), 3);
  EXPECT_EQ(LoadLEFloat64(image + 604), 1.0);
  EXPECT_EQ(LoadLEFloat64(image + 636), 1.0);
  EXPECT_EQ(LoadLEFloat64(image + 668), 1.0);
  EXPECT_EQ(LoadLEInt32(image + 3110), 4);

  for (std::size_t p = 0; p < 8; ++p) {
    const uint8_t* record = image + RecordOffset(p);
    EXPECT_EQ(FieldText(record + kRecordName, kNameSize), kNames[p]);
    EXPECT_EQ(FieldText(record + kRecordAltName, kNameSize), kNames[p]);
    EXPECT_EQ(LoadLEInt32(record + kRecordSrc), 2);
    EXPECT_EQ(LoadLEInt32(record + kRecordOut), 3);
    EXPECT_EQ(LoadLEInt32(record + kRecordType), kTypes[p]);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(LoadLEFloat64(record + MatrixOffset(row, column)), row == column ? 1.0 : 0.0);
      }
    }
    const int32_t a[4] = {31308, 12920, 55, 2400};
    for (int k = 0; k < 4; ++k) {
      for (int c = 0; c < 3; ++c) EXPECT_EQ(LoadLEInt32(record + CoefficientOffset(k, c)), a[k]);
    }
    EXPECT_EQ(LoadLEFloat64(record + kRecordWx), 0.95076);
    EXPECT_EQ(LoadLEFloat64(record + kRecordWz), 1.088754);
    EXPECT_EQ(LoadLEFloat64(record + kRecordWpOffz), 0.0);
    EXPECT_EQ(LoadLEInt32(record + kRecordCbSize), 0);
    EXPECT_EQ(LoadLEInt32(record + kRecordWhtLuminance), 200);
    EXPECT_EQ(LoadLEInt32(record + kRecordWhtX), 20513);
    EXPECT_EQ(LoadLEInt32(record + kRecordBlueY), 3932);
    EXPECT_EQ(LoadLEInt32(record + kRecordGamaA1), 13230);
    EXPECT_EQ(LoadLEInt32(record + kRecordGamaA3), 2458);
    for (int c = 0; c < 3; ++c) {
      for (std::size_t n = 0; n < 256; ++n) {
        ASSERT_EQ(RampEntry(image, p, c, n), p == 4 ? 257 * n : 0) << p << " " << c << " " << n;
      }
    }
  }
  // The record defaults are the bytes Reset copied.
  EXPECT_EQ(std::memcmp(image + RecordOffset(7) + kRecordTailBegin, file.defaultRecordTail,
                        kRecordType - kRecordTailBegin),
            0);
}

TEST(CalibrationFile, SevenBitFullRampStepsByTwo) {
  RunState run(true);
  KavexCalibrationFile file(run.scale);
  for (std::size_t n = 0; n < 256; ++n) {
    ASSERT_EQ(RampEntry(file.image.data(), 4, 1, n), 2 * n);
  }
  EXPECT_EQ(file.RampLines(23).back(), "Blue[255]=510\n");
}

TEST(CalibrationFile, FiveProfileObjectLeavesLaterRecordsZero) {
  RunState run;
  CCalibrationFile file(run.scale);
  EXPECT_EQ(file.profileNames.size(), 5u);
  EXPECT_EQ(file.typeLines.size(), 5u);
  EXPECT_EQ(file.sectionHeaders.size(), 20u);
  EXPECT_EQ(LoadLEInt32(file.image.data() + kHeaderVariant), 0);
  EXPECT_EQ(LoadLEInt32(file.image.data() + RecordOffset(4) + kRecordType), 3);
  EXPECT_TRUE(AllZero(file.image.data() + RecordOffset(5), 3 * kProfileRecordSize));
}

TEST(CalibrationFile, NativeGamutTakesTheLastRecord) {
  RunState run;
  KavexCalibrationFile file(run.scale);
  std::vector<Chromaticities> records(
      16, Chromaticities{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f});
  records.back() = {0.6476f, 0.3326f, 0.3161f, 0.6151f, 0.1516f, 0.0488f, 0.3039f, 0.3189f};
  file.SetNativeGamut(records);
  EXPECT_EQ(file.nativeGamutText,
            "[NativeGamut]\nRx= 0.6476\nRy= 0.3326\nGx= 0.3161\nGy= 0.6151\nBx= 0.1516\n"
            "By= 0.0488\nWx= 0.3039\nWy= 0.3189\n");
  const float* last = &records.back().Rx;
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(LoadLEFloat32(file.image.data() + kHeaderNativeGamut + 4 * k), last[k]);
  }
  // Nothing to take from an empty list: the gamut stays as it was.
  file.SetNativeGamut({});
  EXPECT_EQ(LoadLEFloat32(file.image.data() + kHeaderNativeGamut), 0.6476f);
}

// Which record and channel each ramp index fills.
TEST(CalibrationFile, SetRampFillsTheOwningRecord) {
  const struct {
    unsigned index;
    std::size_t record;
    int channel;
    const char* name;
  } cases[] = {
      {0, 2, 0, "Red"},    {1, 0, 0, "Red"},   {2, 1, 0, "Red"},   {3, 5, 0, "Red"},
      {5, 7, 0, "Red"},    {6, 2, 1, "Green"}, {7, 0, 1, "Green"}, {11, 7, 1, "Green"},
      {12, 2, 2, "Blue"},  {13, 0, 2, "Blue"}, {17, 7, 2, "Blue"}, {18, 3, 0, "Red"},
      {19, 3, 1, "Green"}, {20, 3, 2, "Blue"},
  };
  for (const auto& c : cases) {
    KavexCalibrationFile file;
    ASSERT_TRUE(file.SetRamp(c.index, Points({0, 100.7, 65535.9})));
    ASSERT_EQ(file.RampLines(c.index).size(), 3u);
    EXPECT_EQ(file.RampLines(c.index)[1], std::string(c.name) + "[1]=100\n");
    EXPECT_EQ(RampEntry(file.image.data(), c.record, c.channel, 1), 100) << c.index;
    EXPECT_EQ(RampEntry(file.image.data(), c.record, c.channel, 2), 65535) << c.index;
    // No other ramp outside "Full" was touched.
    for (std::size_t p = 0; p < 8; ++p) {
      for (int ch = 0; ch < 3; ++ch) {
        if (p == 4 || (p == c.record && ch == c.channel)) continue;
        EXPECT_EQ(RampEntry(file.image.data(), p, ch, 1), 0) << c.index;
      }
    }
  }
}

TEST(CalibrationFile, SetRampRefusesOtherIndices) {
  KavexCalibrationFile file;
  const CtDatImage before = file.image;
  for (const unsigned index : {21u, 22u, 23u, 1000u}) {
    EXPECT_FALSE(file.SetRamp(index, Points({1, 2, 3})));
  }
  EXPECT_EQ(file.image, before);
  EXPECT_EQ(file.RampLines(21).size(), 256u);
}

// The text keeps the int32 value, the image its low 16 bits; values that fit
// no int32 are clamped before conversion.
TEST(CalibrationFile, SetRampValuesOutsideTheRange) {
  KavexCalibrationFile file;
  const double inf = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(
      file.SetRamp(1, Points({-3.5, 65536.0, 70000.2, 1e12, -1e12, inf, -inf, std::nan("")})));
  const struct {
    const char* line;
    uint16_t entry;
  } expected[] = {
      {"Red[0]=-3\n", 65533},         {"Red[1]=65536\n", 0},       {"Red[2]=70000\n", 4464},
      {"Red[3]=2147483647\n", 65535}, {"Red[4]=-2147483648\n", 0}, {"Red[5]=2147483647\n", 65535},
      {"Red[6]=-2147483648\n", 0},    {"Red[7]=0\n", 0},
  };
  for (std::size_t n = 0; n < 8; ++n) {
    EXPECT_EQ(file.RampLines(1)[n], expected[n].line);
    EXPECT_EQ(RampEntry(file.image.data(), 0, 0, n), expected[n].entry) << n;
  }
}

TEST(CalibrationFile, SetRampKeepsOnly256PointsInTheImage) {
  KavexCalibrationFile file;
  std::vector<CurvePoint> points;
  for (int n = 0; n < 300; ++n) points.push_back({double(n), double(n + 1)});
  ASSERT_TRUE(file.SetRamp(20, points));
  EXPECT_EQ(file.RampLines(20).size(), 300u);
  EXPECT_EQ(file.RampLines(20).back(), "Blue[299]=300\n");
  EXPECT_EQ(RampEntry(file.image.data(), 3, 2, 255), 256);
  // Record 4 right after is untouched.
  EXPECT_EQ(FieldText(file.image.data() + RecordOffset(4), kNameSize), "Full");
}

TEST(CalibrationFile, SetDisplay) {
  KavexCalibrationFile file;
  file.SetDisplay("VAR508O");
  EXPECT_EQ(file.pnpId, "VAR508O");
  EXPECT_EQ(file.displayText, "[Display]\nPNPID=VAR508O\nUpdated=1\n");
  EXPECT_EQ(std::memcmp(file.image.data(), "VAR508O\0", 8), 0);
  EXPECT_EQ(file.image[kHeaderVariant], 2);

  // A shorter identifier afterwards leaves nothing of the longer one.
  file.SetDisplay("AB");
  EXPECT_EQ(FieldText(file.image.data(), kPnpIdSize), "AB");

  // 60 characters: the field keeps 49 and its terminator; the text keeps all.
  const std::string longId(60, 'Q');
  file.SetDisplay(longId);
  EXPECT_EQ(file.pnpId, longId);
  EXPECT_EQ(FieldText(file.image.data(), kPnpIdSize), std::string(49, 'Q'));
  EXPECT_EQ(file.image[49], 0);
  EXPECT_EQ(file.image[kHeaderVariant], 2);
}

TEST(CalibrationFile, GetRampLinesByProfile) {
  KavexCalibrationFile file;
  for (unsigned r = 0; r < 21; ++r) file.SetRamp(r, Points({double(r)}));
  const unsigned lists[8][3] = {{1, 7, 13},   {2, 8, 14}, {0, 6, 12},  {18, 19, 20},
                                {21, 22, 23}, {3, 9, 15}, {4, 10, 16}, {5, 11, 17}};
  const char* channels[3] = {"Red", "Green", "Blue"};
  for (unsigned p = 0; p < 8; ++p) {
    std::vector<std::string> red, green, blue;
    ASSERT_TRUE(file.GetRampLines(p, red, green, blue));
    const std::vector<std::string>* got[3] = {&red, &green, &blue};
    for (int c = 0; c < 3; ++c) {
      // A computed list holds one point, its own number; "Full" the identity.
      const unsigned list = lists[p][c];
      const bool full = list >= 21;
      ASSERT_EQ(got[c]->size(), full ? 256u : 1u) << p;
      const std::string last = full ? "[255]=65535\n" : "[0]=" + std::to_string(list) + "\n";
      EXPECT_EQ(got[c]->back(), channels[c] + last) << p;
      EXPECT_EQ(*got[c], file.RampLines(list)) << p;
    }
  }
  EXPECT_TRUE(file.RampLines(24).empty());
  std::vector<std::string> red{"keep"}, green, blue;
  EXPECT_FALSE(file.GetRampLines(8, red, green, blue));
  EXPECT_EQ(red, std::vector<std::string>{"keep"});
}

TEST(CalibrationFile, FileExistsAndHeaderComment) {
  CCalibrationFile file;
  TempFolder dir;
  lutorix_test::WriteFile(dir / "a.csv", "x");
  EXPECT_TRUE(file.FileExists(dir / "a.csv"));
  EXPECT_TRUE(file.FileExists(dir.path()));
  EXPECT_FALSE(file.FileExists(dir / "b.csv"));
  EXPECT_TRUE(file.SetHeaderComment(";one\n;two\n"));
  EXPECT_EQ(file.headerComment, ";one\n;two\n");
}

TEST(CalibrationFile, WriteCtDatBesideThePath) {
  RunState run;
  run.calibration = std::make_shared<KavexCalibrationFile>(run.scale);
  run.calibration->SetDisplay("VAR508O");
  TempFolder dir;
  ASSERT_TRUE(WriteCtDatBeside(run.failure, *run.calibration, dir / "result"));
  const std::string bytes = ReadFile(dir / "CT.dat");
  ASSERT_EQ(bytes.size(), kCtDatImageSize);
  EXPECT_EQ(std::memcmp(bytes.data(), run.calibration->image.data(), kCtDatImageSize), 0);

  // A folder that is not there: false, and the failure names the file.
  EXPECT_FALSE(
      WriteCtDatBeside(run.failure, *run.calibration, JoinPath(dir / "missing", "result")));
  EXPECT_EQ(run.failure.what.rfind("cannot write CT.dat (", 0), 0u) << run.failure.what;
  EXPECT_EQ(run.failure.subject, JoinPath(dir / "missing", "CT.dat"));
  run.calibration.reset();
}

}  // namespace
}  // namespace lutorix
