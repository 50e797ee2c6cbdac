#include "cgats/verification_readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cgats/cgats_measurements.h"
#include "cgats/cgats_test_support.h"
#include "cgats/cgats_text.h"
#include "cgats/patch_list.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::Replace;

// What a panel shows at an input: a grey of 200 cd/m2 at 2.2 over a black
// of 0.2, primaries at 255 as sRGB's shares.
ColorTriple Shown(const ColorTriple& input) {
  ColorTriple xyz{0.19, 0.2, 0.22};
  const double share[3][3] = {
      {0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}};
  for (int c = 0; c < 3; ++c) {
    const double light = 200.0 * std::pow(input[c] / 255.0, 2.2);
    for (int i = 0; i < 3; ++i) xyz[i] += share[c][i] * light;
  }
  return xyz;
}

// A .ti3 of the verification patch list at `levels`, read as dispread
// writes it: the .ti1's drives with the readings normalised to the white.
std::string VerificationTi3(const std::vector<double>& levels, const std::string& keywords) {
  const double white = Shown({255, 255, 255})[1];
  std::string text = "CTI3\n\nDEVICE_CLASS \"DISPLAY\"\nCOLOR_REP \"RGB_XYZ\"\n" + keywords +
                     "LUMINANCE_XYZ_CDM2 \"190 " + ShortestNumber(white) +
                     " 217\"\nNORMALIZED_TO_Y_100 \"YES\"\nBEGIN_DATA_FORMAT\n"
                     "SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\nBEGIN_DATA\n";
  int id = 0;
  for (const ColorTriple& input : VerificationInputs(levels)) {
    const ColorTriple xyz = Shown(input);
    text += std::to_string(++id);
    for (const double v : input) text += " " + PercentText(v / 255.0);
    for (const double v : xyz) text += " " + ShortestNumber(v * 100.0 / white);
    text += "\n";
  }
  return text + "END_DATA\n";
}

// A CSV of the patches at `levels`, one line "R,G,B,x,y,Y" each.
std::string VerificationCsv(const std::vector<double>& levels) {
  std::string text;
  for (const ColorTriple& input : VerificationInputs(levels)) {
    const ColorTriple xyz = Shown(input);
    const double sum = xyz[0] + xyz[1] + xyz[2];
    text += ShortestNumber(input[0]) + "," + ShortestNumber(input[1]) + "," +
            ShortestNumber(input[2]) + "," + ShortestNumber(xyz[0] / sum) + "," +
            ShortestNumber(xyz[1] / sum) + "," + ShortestNumber(xyz[1]) + "\n";
  }
  return text;
}

std::string CrLf(const std::string& text) { return lutorix_test::ReplaceAll(text, "\n", "\r\n"); }

VerificationReadings Read(const std::string& name, const std::string& text, Failure* failure,
                          bool* ok) {
  lutorix_test::TempFolder dir;
  lutorix_test::WriteFile(dir / name, text);
  VerificationReadings readings;
  *ok = ReadVerificationReadings(*failure, dir / name, &readings);
  return readings;
}

TEST(VerificationReadings, ReadsEachFormIntoAbsoluteReadingsByInput) {
  const std::vector<double> every = VerificationLevels(0);
  const std::vector<double> grid = VerificationLevels(16);
  struct Case {
    const char* what;
    std::string name, text;
    std::size_t patches;
    std::string profile;
  };
  const Case cases[] = {
      {"dispread's .ti3, normalised", "v.ti3",
       VerificationTi3(every, "VERIFIED_PROFILE \"sRGB (Default)\"\n"), 259, "sRGB (Default)"},
      {"a .ti3 of the grid levels, CR LF", "v.ti3", CrLf(VerificationTi3(grid, "")), 19, ""},
      {"dispread -k's .ti3, the calibration loaded after the readings", "v.ti3",
       VerificationTi3(grid, "") +
           "\nCAL\n\nDEVICE_CLASS \"DISPLAY\"\nCOLOR_REP \"RGB\"\nBEGIN_DATA_FORMAT\n"
           "RGB_I RGB_R RGB_G RGB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n0 0 0 0\n1 1 1 1\nEND_DATA\n",
       19, ""},
      {"CSV with header and profile, CR LF", "v.csv",
       CrLf("\xEF\xBB\xBFR,G,B,x,y,Y\nprofile,sRGB Warm\n" + VerificationCsv(every)), 259,
       "sRGB Warm"},
      {"plain CSV", "v.txt", VerificationCsv(grid), 19, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Failure failure;
    bool ok = false;
    const VerificationReadings r = Read(c.name, c.text, &failure, &ok);
    ASSERT_TRUE(ok) << failure.what;
    EXPECT_EQ(r.profile, c.profile);
    ASSERT_EQ(r.patches.size(), c.patches);
    EXPECT_TRUE(CheckVerificationReadings(failure, r, "v")) << failure.what;
    for (const VerificationPatch& p : r.patches) {
      // Whole inputs, read as given in cd/m2 (.ti3: to the last places).
      for (const double v : p.input) EXPECT_EQ(v, std::round(v));
      const ColorTriple shown = Shown(p.input);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.xyz[i], shown[i], 1e-9 * (1 + shown[i]));
      EXPECT_EQ(p.count, 1);
    }
    EXPECT_EQ(r.patches.back().input, (ColorTriple{0, 0, 255}));
  }
}

TEST(VerificationReadings, AveragesAPatchReadMoreThanOnce) {
  const std::string text =
      "0,0,0,0.3,0.3,0.2\n255,255,255,0.3127,0.329,200\n"
      "255,255,255,0.3127,0.329,202\n255, 255, 255,0.3127,0.329,204\n";
  Failure failure;
  bool ok = false;
  const VerificationReadings r = Read("r.csv", text, &failure, &ok);
  ASSERT_TRUE(ok) << failure.what;
  ASSERT_EQ(r.patches.size(), 2u);
  const VerificationPatch& white = r.patches[1];
  EXPECT_EQ(white.count, 3);
  EXPECT_EQ(white.line, 2);
  EXPECT_DOUBLE_EQ(white.xyz[1], 202.0);
  EXPECT_DOUBLE_EQ(white.variance[1], 4.0);
  // The missing grid greys are named, the first one first.
  EXPECT_FALSE(CheckVerificationReadings(failure, r, "r.csv"));
  EXPECT_EQ(failure.what,
            "no reading of the grey at input 17 (RGB 17 17 17) among the verification readings "
            "(17 of the 19 patches a verification needs are missing)");
  EXPECT_EQ(failure.subject, "r.csv");
}

TEST(VerificationReadings, NamesThePatchAVerificationLacks) {
  const std::string csv = VerificationCsv(VerificationLevels(0));
  struct Case {
    std::string without;  // the line left out
    std::string named;
  };
  const Case cases[] = {
      {"0,0,0,", "no reading of the black (RGB 0 0 0) among the verification readings"},
      {"136,136,136,", "no reading of the grey at input 136 (RGB 136 136 136) among"},
      {"255,255,255,", "no reading of the grey at input 255 (RGB 255 255 255) among"},
      {"0,255,0,", "no reading of the green alone at input 255 (RGB 0 255 0) among"},
  };
  for (const Case& c : cases) {
    std::string text = "\n" + csv;
    const std::size_t at = text.find("\n" + c.without);
    ASSERT_NE(at, std::string::npos) << c.without;
    text.erase(at, text.find('\n', at + 1) - at);
    Failure failure;
    bool ok = false;
    const VerificationReadings r = Read("v.csv", text, &failure, &ok);
    ASSERT_TRUE(ok) << failure.what;
    EXPECT_FALSE(CheckVerificationReadings(failure, r, "v.csv"));
    EXPECT_EQ(failure.what.rfind(c.named, 0), 0u) << failure.what;
    EXPECT_EQ(failure.what.find("missing"), std::string::npos) << "one is missing";
  }
}

TEST(VerificationReadings, RefusesWhatIsNoDisplaysReadingsOrMalformed) {
  const std::string ti3 = VerificationTi3(VerificationLevels(16), "");
  const std::string csv = VerificationCsv(VerificationLevels(16));
  // The .ti3 with the reading of input 17 far below zero.
  std::string dark = ti3;
  const std::size_t at = dark.find("\n2 6.6667 6.6667 6.6667 ") + 24;
  dark.replace(at, dark.find('\n', at) - at, "-9 -9 -9");
  struct Case {
    const char* name;
    std::string text;
    std::string fault;
  };
  const Case cases[] = {
      {"v.ti1", ComposePatchList(PatchLevels(0), "now"),
       "malformed CGATS line 1 (a patch list (.ti1) holds no readings"},
      {"v.ti3", Replace(ti3, "DISPLAY", "OUTPUT"), "(DEVICE_CLASS is \"OUTPUT\""},
      {"v.ti3", Replace(ti3, "XYZ_Y", "LAB_L"), "(no fields XYZ_X, XYZ_Y, XYZ_Z"},
      {"v.ti3", Replace(ti3, "END_DATA\n", ""), "(the file ends inside the data"},
      {"v.ti3", Replace(ti3, "\n2 6.6667", "\n2 140"), "(RGB_R 140 is outside 0..100"},
      {"v.csv", Replace(csv, "17,17,17,", "17,17,"),
       "malformed verification line 2 (expected 6 fields R,G,B,x,y,Y, found 5)"},
      {"v.csv", Replace(csv, "17,17,17,", "17,17,256,"),
       "malformed verification line 2 (B 256 is outside 0..255"},
      {"v.csv", Replace(csv, "17,17,17,0.", "17,17,17,abc"),
       "malformed verification line 2 (x is not a number: 'abc3"},
      {"v.csv", Replace(csv, "17,17,17,0.", "17,17,17,1e999"),
       "malformed verification line 2 (x is "},
      {"v.csv", "R;G;B;x;y;Y\n0;0;0;0,3;0,3;0,2\n",
       "malformed verification line 1 (fields are separated by semicolons"},
      {"v.csv", "r,g,b,X,Y,Z\n" + csv,
       "malformed verification line 1 (the file starts with a header"},
      {"v.csv", "profile,sRGB Warm\n" + csv + "profile,Rec.709\n",
       "(a second profile line names \"Rec.709\" after \"sRGB Warm\")"},
      {"v.csv", std::string(20000, '1') + "\n", "malformed verification line 1 (longer than 16384"},
      // Readings no instrument gives of a panel: the columns saved as
      // Y, x, y, or a luminance far below zero.
      {"v.csv", "0,0,0,0.31,0.33,0.2\n255,255,255,200.2,0.3127,0.329\n",
       "implausible verification reading, line 2 (RGB 255 255 255): x 200.2, y 0.3127 lies "
       "outside the chromaticity diagram"},
      {"v.csv", "0,0,0,0.31,0.33,-5\n", "reading, line 1 (RGB 0 0 0): luminance -5 cd/m2 is below"},
      {"v.ti3", dark, "implausible verification reading, line 12 (RGB 17 17 17): luminance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Failure failure;
    bool ok = true;
    Read(c.name, c.text, &failure, &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(failure.what.find(c.fault), std::string::npos) << failure.what;
  }
  // What a real instrument reports: a black read as zero or with a
  // chromaticity its noise scatters, a wide-gamut red beyond the diagram's
  // edge.
  for (const char* text : {"0,0,0,0,0,0\n", "0,0,0,0.9,0.9,0.002\n", "0,0,0,0.3,0.3,-0.03\n",
                           "255,0,0,0.72,0.29,50\n"}) {
    Failure failure;
    bool ok = false;
    Read("v.csv", text, &failure, &ok);
    EXPECT_TRUE(ok) << text << failure.what;
  }
  Failure failure;
  VerificationReadings r;
  EXPECT_FALSE(ReadVerificationReadings(failure, "no/such/readings.csv", &r));
  EXPECT_EQ(failure.what.rfind("cannot read verification readings", 0), 0u) << failure.what;
}

TEST(VerificationPatchList, GreysAtEveryInputThenThePrimaries) {
  const std::vector<double> every = VerificationLevels(0);
  ASSERT_EQ(every.size(), 256u);
  const std::vector<ColorTriple> inputs = VerificationInputs(every);
  ASSERT_EQ(inputs.size(), 259u);
  EXPECT_EQ(inputs[17], (ColorTriple{17, 17, 17}));
  EXPECT_EQ(inputs[256], (ColorTriple{255, 0, 0}));
  EXPECT_EQ(VerificationLevels(52), PatchLevels(52));
  // Its .ti1, measured, reads back at the inputs it lists.
  CgatsDocument d;
  Failure fault;
  ASSERT_TRUE(ParseCgatsText(fault, ComposeVerificationPatchList(every, "now"), &d)) << fault.what;
  std::vector<ColorTriple> drives;
  ASSERT_TRUE(DrivesOf(fault, d.tables[0], &drives)) << fault.what;
  ASSERT_EQ(drives.size(), inputs.size());
  for (std::size_t i = 0; i < drives.size(); ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(drives[i][c] * 255, inputs[i][c], 0.001);
  }
  const std::string csv = ComposeVerificationPatchCsv(VerificationLevels(16));
  EXPECT_EQ(csv.substr(0, 24), "R,G,B\n0,0,0\n17,17,17\n34,");
  EXPECT_EQ(csv.substr(csv.size() - 36), "255,255,255\n255,0,0\n0,255,0\n0,0,255\n");
}

}  // namespace
}  // namespace lutorix
