#include "cgats/cgats_measurements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "cgats/cgats_test_support.h"
#include "cgats/cgats_text.h"
#include "core/level_scale.h"

namespace lutorix {
namespace {

using lutorix_test::Replace;

// An additive panel: a black, and each channel's light at full drive (cd/m2)
// following a power of 2.2.
const ColorTriple kBlack = {0.21, 0.22, 0.27};
const ColorTriple kFull[3] = {{82.5, 42.5, 3.9}, {71.5, 143.0, 23.8}, {36.1, 14.4, 190.1}};

ColorTriple PanelXyz(const ColorTriple& drive) {
  ColorTriple xyz = kBlack;
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 3; ++i) xyz[i] += kFull[c][i] * std::pow(drive[c], 2.2);
  }
  return xyz;
}

struct Set {
  ColorTriple drive;  // 0..1
  ColorTriple xyz;    // cd/m2
};

// The sets of the measurement file's 61 patches at `levels` (of 0..255).
std::vector<Set> PanelSets(const std::vector<double>& levels = {17, 34, 51, 68, 85, 102, 119, 136, 153, 170,
                                                                 187, 204, 221, 238, 255}) {
  std::vector<Set> sets{{{0, 0, 0}, PanelXyz({0, 0, 0})}};
  for (int ramp = kCsvGrey; ramp <= kCsvBlue; ++ramp) {
    for (const double level : levels) {
      const ColorTriple drive = RampDrive(ramp, level / 255.0);
      sets.push_back({drive, PanelXyz(drive)});
    }
  }
  return sets;
}

// A .ti3 of `sets` written by hand: normalised to the white's Y = 100 unless
// `absolute`.
std::string Ti3(const std::vector<Set>& sets, bool absolute = false, const std::string& extra = "") {
  const double white = PanelXyz({1, 1, 1})[1];
  std::string text = "CTI3\n\nDEVICE_CLASS \"DISPLAY\"\nCOLOR_REP \"RGB_XYZ\"\n";
  text += absolute ? "NORMALIZED_TO_Y_100 \"NO\"\n"
                   : "LUMINANCE_XYZ_CDM2 \"1 " + ShortestNumber(white) + " 1\"\nNORMALIZED_TO_Y_100 \"YES\"\n";
  text += extra + "BEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\nBEGIN_DATA\n";
  int id = 0;
  for (const Set& s : sets) {
    text += std::to_string(++id);
    for (const double d : s.drive) text += " " + ShortestNumber(d * 100);
    for (const double v : s.xyz) text += " " + ShortestNumber(absolute ? v : v * 100 / white);
    text += "\n";
  }
  return text + "END_DATA\n";
}

bool Read(Failure& fault, const std::string& text, CgatsPanelReadings* readings,
          const LevelScale& scale = LevelScale{}) {
  CgatsDocument document;
  return ParseCgatsText(fault, text, &document) &&
         ReadingsFromCgats(fault, document, scale, readings);
}

CgatsPanelReadings ReadOk(const std::string& text) {
  CgatsPanelReadings readings;
  Failure fault;
  EXPECT_TRUE(Read(fault, text, &readings)) << fault.what;
  return readings;
}

TEST(CgatsMeasurements, NormalisedValuesTimesTheWhiteOver100) {
  // The one arithmetic: v * L / 100, then x = X / (X + Y + Z).
  const std::string text =
      "CTI3\nLUMINANCE_XYZ_CDM2 \"116.395820 120.397918 143.305986\"\n"
      "BEGIN_DATA_FORMAT\nRGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\nBEGIN_DATA\n"
      "0 0 0 -0.0134696 -0.00194495 0.00989811\n6.6667 6.6667 6.6667 0.240324 0.261292 0.312221\nEND_DATA\n";
  CgatsDocument document;
  Failure fault;
  ASSERT_TRUE(ParseCgatsText(fault, text, &document));
  CgatsPanelReadings readings;
  // Not every patch is there: the readings are checked through a full set below.
  EXPECT_FALSE(ReadingsFromCgats(fault, document, LevelScale{}, &readings));
  const std::vector<Set> sets = PanelSets();
  const CgatsPanelReadings r = ReadOk(Ti3(sets));
  const double white = PanelXyz({1, 1, 1})[1];
  const double L = std::stod(ShortestNumber(white));
  for (std::size_t i = 1; i < r.levels.size(); ++i) {
    const PatchReading& grey = r.ramps[kCsvGrey][i - 1];
    const Set& set = sets[i];
    ColorTriple expected;
    for (int c = 0; c < 3; ++c) expected[c] = std::stod(ShortestNumber(set.xyz[c] * 100 / white)) * L / 100.0;
    EXPECT_EQ(grey.xyz, expected);
    const double sum = expected[0] + expected[1] + expected[2];
    EXPECT_EQ(grey.xyy, (ColorTriple{expected[0] / sum, expected[1] / sum, expected[1]}));
    EXPECT_EQ(grey.count, 1);
  }
  // A reading of no light keeps its luminance: x, y are 0.
  std::vector<Set> dark = sets;
  dark[0].xyz = {-0.02, -0.003, 0.01};
  EXPECT_EQ(ReadOk(Ti3(dark, true)).black.xyy, (ColorTriple{0.0, 0.0, -0.003}));
}

TEST(CgatsMeasurements, AnyOrderGivesTheSameReadings) {
  const std::vector<Set> sets = PanelSets();
  const std::vector<std::array<double, 3>> rows = MeasurementRowsOf(ReadOk(Ti3(sets)));
  ASSERT_EQ(rows.size(), 61u);
  std::vector<Set> shuffled = sets;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  EXPECT_EQ(MeasurementRowsOf(ReadOk(Ti3(shuffled))), rows);
  // Row 17 is the red ramp's first level: red at 17 alone.
  EXPECT_EQ(rows[16][2], ReadOk(Ti3(sets)).ramps[kCsvRed][0].xyy[2]);
  // Absolute readings read as normalised ones do, within their rounding.
  const std::vector<std::array<double, 3>> absolute = MeasurementRowsOf(ReadOk(Ti3(sets, true)));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(absolute[i][c], rows[i][c], 1e-12 * (1 + std::fabs(rows[i][c])));
  }
}

TEST(CgatsMeasurements, RepeatedPatchesAreAveragedAndTheirSpreadKept) {
  std::vector<Set> sets = PanelSets();
  Set white = sets[15];  // the full grey
  ASSERT_EQ(white.drive, (ColorTriple{1, 1, 1}));
  Set again = white, third = white;
  again.xyz[1] += 0.3;
  third.xyz[1] -= 0.1;
  sets.push_back(again);
  sets.insert(sets.begin() + 3, third);
  const CgatsPanelReadings r = ReadOk(Ti3(sets, true));
  const PatchReading& full = r.ramps[kCsvGrey].back();
  EXPECT_EQ(full.count, 3);
  EXPECT_NEAR(full.xyz[1], white.xyz[1] + (0.3 - 0.1) / 3, 1e-12);
  // Sample variance of Y: deviations 0 - m, 0.3 - m, -0.1 - m with m = 0.0667.
  const double m = 0.2 / 3;
  EXPECT_NEAR(full.variance[1], (m * m + (0.3 - m) * (0.3 - m) + (0.1 + m) * (0.1 + m)) / 2, 1e-12);
  EXPECT_EQ(full.variance[0], 0.0);
  EXPECT_EQ(r.readingCount, 63);
  EXPECT_EQ(r.black.count, 1);
}

TEST(CgatsMeasurements, OtherLevelsOnEveryRampGoToTheModel) {
  // A denser set: levels 8, 16, 24 on every ramp, 12 on the grey ramp alone,
  // and a mixed patch.
  std::vector<Set> sets = PanelSets({8, 16, 17, 24, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255});
  sets.push_back({{12 / 255.0, 12 / 255.0, 12 / 255.0}, PanelXyz({12 / 255.0, 12 / 255.0, 12 / 255.0})});
  sets.push_back({{0.5, 0.2, 0}, PanelXyz({0.5, 0.2, 0})});
  const CgatsPanelReadings r = ReadOk(Ti3(sets));
  const std::vector<double> levels = {0, 8, 16, 17, 24, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255};
  EXPECT_EQ(r.levels, levels);
  EXPECT_EQ(std::count(r.onGrid.begin(), r.onGrid.end(), true), 16);
  EXPECT_FALSE(r.onGrid[1]);
  for (const auto& ramp : r.ramps) EXPECT_EQ(ramp.size(), levels.size() - 1);
  EXPECT_EQ(r.leftOut, 2);
  // The standard computation's rows are those of the grid alone.
  EXPECT_EQ(MeasurementRowsOf(r), MeasurementRowsOf(ReadOk(Ti3(PanelSets()))));
}

TEST(CgatsMeasurements, LevelsWithinTheirToleranceAndThe7BitGrid) {
  // Drives written with two decimals ("6.67 %") are the grid's levels.
  std::vector<Set> sets = PanelSets();
  std::string text = Ti3(sets);
  CgatsPanelReadings r = ReadOk(text);
  EXPECT_EQ(r.levels.size(), 16u);
  // 7-bit levels (-a) are other patches: of these only the black and the
  // full drives lie on the 7-bit grid.
  Failure fault;
  EXPECT_FALSE(Read(fault, text, &r, LevelScale::For(true)));
  EXPECT_EQ(
      fault.what,
      "no reading of the grey patch at level 9 (RGB 7.0866 7.0866 7.0866 %) among the measurements "
      "(56 of the 61 patches needed are missing)");
}

// What is not a display's measurements, or not readable as them: refused
// with the line and the fault.
struct Refused {
  const char* name;
  std::string text;
  std::string fault;
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

std::string WithoutSet(std::vector<Set> sets, std::size_t index) {
  sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(index));
  return Ti3(sets);
}

class CgatsMeasurementsRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(CgatsMeasurementsRefused, WithTheFault) {
  CgatsPanelReadings r;
  Failure fault;
  EXPECT_FALSE(Read(fault, GetParam().text, &r));
  EXPECT_EQ(fault.what, GetParam().fault);
  EXPECT_EQ(fault.subject, "");  // the caller names the file
}

const std::string kGood = Ti3(PanelSets());

const Refused kRefused[] = {
    {"PatchList", Replace(kGood, "CTI3", "CTI1"),
     "malformed CGATS line 1 (a patch list (.ti1) holds no readings: measure it (dispread) and give the .ti3 it "
     "writes)"},
    {"Calibration", "CAL\nBEGIN_DATA_FORMAT\nRGB_I RGB_R RGB_G RGB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n0 0 0 0\nEND_DATA\n",
     "malformed CGATS line 1 (a calibration (.cal) holds no readings: give the measurements (.ti3))"},
    {"PrinterChart", Replace(kGood, "\"DISPLAY\"", "\"OUTPUT\""),
     "malformed CGATS line 3 (DEVICE_CLASS is \"OUTPUT\": the readings are not of a display)"},
    {"CmykChart",
     "CTI3\nCOLOR_REP \"CMYK_XYZ\"\nBEGIN_DATA_FORMAT\nCMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z\n"
     "END_DATA_FORMAT\nBEGIN_DATA\n0 0 0 0 1 1 1\nEND_DATA\n",
     "malformed CGATS line 3 (no field RGB_R (COLOR_REP \"CMYK_XYZ\"): not the patches of an RGB display)"},
    {"LabOnly", Replace(Replace(kGood, "XYZ_X XYZ_Y XYZ_Z", "LAB_L LAB_A LAB_B"), "RGB_XYZ", "RGB_LAB"),
     "malformed CGATS line 7 (no fields XYZ_X, XYZ_Y, XYZ_Z (nor XYY_X, XYY_Y, XYY_CAPY) (COLOR_REP \"RGB_LAB\"): "
     "the table holds no colorimetric readings)"},
    {"NoLuminance", Replace(kGood, "LUMINANCE_XYZ_CDM2", "LUMINANCE_XYZ"),
     "malformed CGATS line 1 (the readings are normalised to Y = 100 and LUMINANCE_XYZ_CDM2 is missing: their "
     "luminance in cd/m2 is not known (give NORMALIZED_TO_Y_100 \"NO\" for absolute readings))"},
    {"LuminanceNotNumbers", Replace(kGood, "LUMINANCE_XYZ_CDM2 \"1 ", "LUMINANCE_XYZ_CDM2 \""),
     "malformed CGATS line 5 (LUMINANCE_XYZ_CDM2 is \"" + ShortestNumber(PanelXyz({1, 1, 1})[1]) +
         " 1\", not three numbers X Y Z with Y above 0)"},
    {"NormalisedMaybe", Replace(kGood, "NORMALIZED_TO_Y_100 \"YES\"", "NORMALIZED_TO_Y_100 \"MAYBE\""),
     "malformed CGATS line 6 (NORMALIZED_TO_Y_100 is \"MAYBE\", not YES or NO)"},
    {"TextInANumber", Replace(kGood, "\n5 ", "\n5 abc"),
     "malformed CGATS line 15 (RGB_R is not a number: 'abc26.666666666666668')"},
    {"DriveOf255", Replace(kGood, "\n16 100 100 100", "\n16 255 255 255"),
     "malformed CGATS line 26 (RGB_R 255 is outside 0..100: the drive values of a .ti3 are percentages)"},
    {"MissingPatch", WithoutSet(PanelSets(), 39),
     "no reading of the green patch at level 153 (RGB 0 60 0 %) among the measurements"},
    {"MissingBlack", WithoutSet(PanelSets(), 0),
     "no reading of the black (RGB 0 0 0) among the measurements"},
};

INSTANTIATE_TEST_SUITE_P(Files, CgatsMeasurementsRefused, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<Refused>& p) { return p.param.name; });

TEST(CgatsMeasurements, WrittenTi3ReadsBackToTheSameReadings) {
  std::vector<PatchXyz> patches;
  for (const Set& s : PanelSets()) patches.push_back({s.drive, s.xyz});
  const std::string text = ComposeMeasurementTi3(patches, "test", "Fake", "Fri Dec 18 13:50:08 2026");
  CgatsDocument document;
  Failure fault;
  ASSERT_TRUE(ParseCgatsText(fault, text, &document)) << fault.what;
  const CgatsTable& t = document.tables[0];
  EXPECT_EQ(t.Keyword("NORMALIZED_TO_Y_100")->value, "YES");
  EXPECT_EQ(t.Keyword("TARGET_INSTRUMENT")->value, "Fake");
  EXPECT_EQ(t.Value(15, 5), "100");  // the white, Y = 100
  EXPECT_EQ(t.Value(16, 1), "6.6667");
  const CgatsPanelReadings r = ReadOk(text);
  EXPECT_EQ(r.instrument, "Fake");
  for (std::size_t i = 0; i < patches.size(); ++i) {
    const ColorTriple& read = i == 0 ? r.black.xyz : r.ramps[(i - 1) / 15][(i - 1) % 15].xyz;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(read[c], patches[i].xyz[c], 1e-13 * std::fabs(patches[i].xyz[c]));
  }
}

TEST(CgatsMeasurements, PercentText) {
  EXPECT_EQ(PercentText(0), "0");
  EXPECT_EQ(PercentText(1), "100");
  EXPECT_EQ(PercentText(17 / 255.0), "6.6667");
  EXPECT_EQ(PercentText(0.5), "50");
  EXPECT_EQ(PercentText(9 / 127.0), "7.0866");
}

}  // namespace
}  // namespace lutorix
