// --refine ID MEASUREMENTS OUT through the built program: the files it
// writes, the inputs it takes, and its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calibration/ct_dat_image.h"
#include "cli/cli_test.h"
#include "refine/refine_panel.h"
#include "report/calibration_profiles.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCtDatSize = 18342;

// The lines of one section of a gm_1.ini, header included.
std::string Section(const std::string& ini, const std::string& name) {
  const std::size_t start = ini.find("[" + name + "]\r\n");
  if (start == std::string::npos) return "";
  const std::size_t end = ini.find("\r\n[", start + 1);
  return ini.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The value of "Channel[n]=" in a ramp section; -1 when it is missing.
int RampValue(const std::string& section, const std::string& channel, int n) {
  const std::string key = "\r\n" + channel + "[" + std::to_string(n) + "]=";
  const std::size_t at = section.find(key);
  return at == std::string::npos ? -1 : std::stoi(section.substr(at + key.size()));
}

class RefineOption : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "panel.csv", SamplePanelCsv());
    for (const char* folder : {"refined", "standard", "src"}) fs::create_directory(dir / folder);
  }

  void ExpectSuccess(const std::vector<std::string>& args) {
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }

  TempFolder dir;
};

TEST_F(RefineOption, WritesCtDatAndGmIniAsMinusCDoes) {
  ExpectSuccess({"--refine", "LTX0001", "panel.csv", (dir / "refined/out")});
  ExpectSuccess({"-c", "LTX0001", "panel.csv", (dir / "standard/out")});
  const std::string ctDat = ReadFile(dir / "refined/CT.dat");
  const std::string ini = ReadFile(dir / "refined/gm_1.ini");
  const std::string standard = ReadFile(dir / "standard/gm_1.ini");
  EXPECT_EQ(ctDat.size(), kCtDatSize);
  EXPECT_TRUE(AllLinesEndInCrLf(ini));
  EXPECT_NE(ini.find("[Display]\r\nPNPID=LTX0001\r\nUpdated=1\r\n"), std::string::npos);
  // Same layout, same native gamut, same identity "Full"; other ramps.
  EXPECT_EQ(Section(ini, "NativeGamut"), Section(standard, "NativeGamut"));
  EXPECT_EQ(Section(ini, "GammaRamp_Full"), Section(standard, "GammaRamp_Full"));
  EXPECT_EQ(CountCrLfLines(ini), CountCrLfLines(standard));
  for (const char* profile : {"sRGB (Default)", "sRGB Warm", "Rec.709", "sRGB 4400k"}) {
    const std::string ramps = Section(ini, std::string("GammaRamp_") + profile);
    ASSERT_FALSE(ramps.empty()) << profile;
    EXPECT_NE(ramps, Section(standard, std::string("GammaRamp_") + profile)) << profile;
    int top = 0;
    for (const char* channel : {"Red", "Green", "Blue"}) {
      EXPECT_EQ(RampValue(ramps, channel, 0), 0) << profile << " " << channel;
      int previous = 0;
      for (int n = 1; n < 256; ++n) {
        const int v = RampValue(ramps, channel, n);
        EXPECT_GE(v, previous) << profile << " " << channel << "[" << n << "]";
        previous = v;
      }
      top = std::max(top, previous);
    }
    EXPECT_EQ(top, 65535) << profile;
  }
  // The same inputs give the same bytes.
  ExpectSuccess({"--refine", "LTX0001", "panel.csv", (dir / "refined/again")});
  EXPECT_EQ(ReadFile(dir / "refined/CT.dat"), ctDat);
  EXPECT_EQ(ReadFile(dir / "refined/gm_1.ini"), ini);
}

TEST_F(RefineOption, CorrectionsBesideTheMeasurementsApply) {
  ExpectSuccess({"--refine", "ID", "panel.csv", (dir / "refined/out")});
  const std::string plain = ReadFile(dir / "refined/gm_1.ini");
  WriteFile(dir / "lxCorrections.csv", SampleCorrectionsCsv());
  ExpectSuccess({"--refine", "ID", "panel.csv", (dir / "refined/out")});
  const std::string corrected = ReadFile(dir / "refined/gm_1.ini");
  // Green of "sRGB (Default)" at 153 (grid level 9) moves by its
  // correction: line 5 (white-point key 1, green), value 9 of the file.
  const int correction = ((1 * 3 + 1) * 7 + 8 * 3) % 11 - 5;
  ASSERT_NE(correction, 0);
  const int before = RampValue(Section(plain, "GammaRamp_sRGB (Default)"), "Green", 153);
  const int after = RampValue(Section(corrected, "GammaRamp_sRGB (Default)"), "Green", 153);
  EXPECT_NEAR(after, before * (1 + correction / 1000.0), 1.0);
  EXPECT_NE(plain, corrected);
}

TEST_F(RefineOption, TakesDatAndBinSourcesUnderTheGivenIdentifier) {
  ExpectSuccess({"--refine", "LTX0001", "panel.csv", (dir / "refined/out")});
  const std::string fromCsv = Section(ReadFile(dir / "refined/gm_1.ini"), "GammaRamp_Rec.709");
  ExpectSuccess({"-w", "OLD0001", "panel.csv", (dir / "src/panel.dat")});
  ExpectSuccess({"-u", "OLD0002", "panel.csv", (dir / "src/panel.bin")});
  for (const char* source : {"src/panel.dat", "src/panel.bin"}) {
    ExpectSuccess({"--refine", "NEW0001", (dir / source), (dir / "refined/out")});
    const std::string ini = ReadFile(dir / "refined/gm_1.ini");
    EXPECT_NE(ini.find("PNPID=NEW0001\r\n"), std::string::npos) << source;
    // The binary forms keep the readings in single precision: the ramps
    // come out within a step or so of the CSV's.
    const std::string ramps = Section(ini, "GammaRamp_Rec.709");
    for (int n : {32, 128, 255}) {
      EXPECT_NEAR(RampValue(ramps, "Green", n), RampValue(fromCsv, "Green", n), 30) << source;
    }
  }
}

TEST_F(RefineOption, FailuresAreToldOnceAndWriteNothing) {
  std::string csv = SamplePanelCsv();
  WriteFile(dir / "short.csv", csv.substr(0, csv.find("17,0,0,")));
  WriteFile(dir / "CT.dat", std::string(kCtDatSize, '\0'));
  // No blue light above the black: measurements no panel gives.
  std::string noBlue;
  std::size_t line = 0;
  for (std::size_t at = 0; at < csv.size(); ++line) {
    const std::size_t end = csv.find("\r\n", at) + 2;
    std::string row = csv.substr(at, end - at);
    if (line >= 46) row = row.substr(0, row.rfind(',') + 1) + "0.2500\r\n";
    noBlue += row;
    at = end;
  }
  WriteFile(dir / "noblue.csv", noBlue);
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"--refine", "ID", "panel.csv"}, 2, "--refine needs an identifier and two paths"},
      {{"--refine", "ID", "missing.csv", "refined/out"}, 2, "measurement file not found"},
      {{"--refine", "ID", "src/missing.dat", "refined/out"}, 2, "measurement file not found"},
      {{"--refine", "ID", "CT.dat", "refined/out"}, 2, "found a CT.dat calibration"},
      {{"--refine", "ID", "short.csv", "refined/out"}, 2, "short.csv"},
      {{"--refine", "ID", "noblue.csv", "refined/out"},
       2,
       "implausible measurement, blue level 15 (row 61): no brighter than level 1"},
      {{"--refine", "ID", "panel.csv", "nowhere/out"}, 4, "CT.dat"},
      // It would break its line of gm_1.ini.
      {{"--refine", "AB\nCD", "panel.csv", "refined/out"},
       2,
       "the panel identifier holds a control character"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunLutorix(c.args, dir.path());
    EXPECT_EQ(r.exitCode, c.code) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir / "refined/CT.dat")) << c.message;
    EXPECT_FALSE(FileExists(dir / "refined/gm_1.ini")) << c.message;
  }
}

// A second pass on a panel whose measurements are off (its blue read 1 %
// too bright, its red 1 % too dim, a pattern of relative errors on top):
// the first pass's "sRGB (Default)" ramps played on the
// panel itself, its readings taken through them, and the refined
// calibration made again with them.
class VerifiedRefine : public RefineOption {
 protected:
  void SetUp() override {
    RefineOption::SetUp();
    panel.exponent = {2.1, 2.25, 2.4};
    panel.drift = 0.04;
    RefinePanel measured = panel;
    measured.peak[0] *= 0.99;
    measured.peak[2] *= 1.01;
    measured.noise = 0.004;
    WriteFile(dir / "noisy.csv", MeasurementCsv(measured));
    for (const char* folder : {"first", "second"}) fs::create_directory(dir / folder);
    ExpectSuccess({"--refine", "ID", "noisy.csv", (dir / "first/out")});
    WriteFile(dir / "readings.csv", ReadingsCsv(dir / "first/CT.dat", "sRGB (Default)"));
  }

  static std::string Row(const lutorix::ColorTriple& input, const lutorix::Xyy& r) {
    char row[96];
    std::snprintf(row, sizeof row, "%d,%d,%d,%.5f,%.5f,%.4f\r\n", int(input[0]), int(input[1]),
                  int(input[2]), r.x, r.y, r.Y);
    return row;
  }

  // The measurement CSV of `measured`: the black, then the grey, red, green
  // and blue ramps.
  static std::string MeasurementCsv(const RefinePanel& measured) {
    const lutorix::PanelMeasurements m = measured.Measure();
    std::string csv = Row({0, 0, 0}, m.black);
    for (int t : {3, 0, 1, 2}) {
      for (int k = 1; k < lutorix::kLevelCount; ++k) {
        const double level = m.levels[k];
        const lutorix::ColorTriple input = {t == 3 || t == 0 ? level : 0,
                                            t == 3 || t == 1 ? level : 0,
                                            t == 3 || t == 2 ? level : 0};
        csv += Row(input, m.ramps[t][k - 1]);
      }
    }
    return csv;
  }

  lutorix::CalibratedProfile Profile(const std::string& ctDat, const std::string& name) const {
    lutorix::Failure failure;
    const std::optional<lutorix::CtDatImage> image = lutorix::ReadCtDatInput(failure, ctDat);
    std::vector<lutorix::CalibratedProfile> profiles;
    EXPECT_TRUE(image && lutorix::ProfilesFromImage(failure, *image, ctDat, &profiles))
        << failure.what;
    for (const lutorix::CalibratedProfile& profile : profiles) {
      if (profile.name == name) return profile;
    }
    ADD_FAILURE() << name;
    return {};
  }

  // What the panel shows of each patch of a verification through the
  // profile `name` of `ctDat`: the grey at every input, the primaries.
  std::string ReadingsCsv(const std::string& ctDat, const std::string& name) const {
    const lutorix::CalibratedProfile profile = Profile(ctDat, name);
    std::string csv = "R,G,B,x,y,Y\r\nprofile," + name + "\r\n";
    std::vector<lutorix::ColorTriple> inputs;
    for (int i = 0; i < 256; ++i) inputs.push_back({double(i), double(i), double(i)});
    inputs.insert(inputs.end(), {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    for (const lutorix::ColorTriple& input : inputs) {
      lutorix::ColorTriple drive{};
      for (int c = 0; c < 3; ++c) drive[c] = lutorix::DriveAt(profile, c, input[c], 255.0);
      csv += Row(input, lutorix::XyzToXyy(panel.Light(drive)));
    }
    return csv;
  }

  // How far the panel's white through a profile lies from D65, in xy.
  double WhiteMiss(const std::string& ctDat) const {
    const lutorix::Xyy white = lutorix::XyzToXyy(
        panel.Light(lutorix::DrivesAt(Profile(ctDat, "sRGB (Default)"), 255, 255)));
    return std::hypot(white.x - 0.3127, white.y - 0.3290);
  }

  RefinePanel panel;
};

TEST_F(VerifiedRefine, ASecondPassBringsTheVerifiedProfileCloserToItsTarget) {
  ExpectSuccess({"--refine", "ID", "noisy.csv", (dir / "second/out"), "--verified",
                 (dir / "first/CT.dat"), "sRGB (Default)", "readings.csv"});
  EXPECT_NE(ReadFile(dir / "second/CT.dat"), ReadFile(dir / "first/CT.dat"));
  EXPECT_EQ(ReadFile(dir / "second/CT.dat").size(), kCtDatSize);
  const double first = WhiteMiss(dir / "first/CT.dat");
  const double second = WhiteMiss(dir / "second/CT.dat");
  EXPECT_GT(first, 5e-4);
  EXPECT_LT(second, first / 3) << first;
  // The readings tell of the verified profile's drives: every other profile
  // keeps the ramps the measurements alone give.
  for (const char* other :
       {"sRGB Cool", "sRGB Warm", "Rec.709", "Full", "sRGB 5600k", "sRGB 4700k", "sRGB 4400k"}) {
    EXPECT_TRUE(Profile(dir / "second/CT.dat", other).ramps ==
                Profile(dir / "first/CT.dat", other).ramps)
        << other;
  }
  EXPECT_FALSE(Profile(dir / "second/CT.dat", "sRGB (Default)").ramps ==
               Profile(dir / "first/CT.dat", "sRGB (Default)").ramps);
  // A pass through the second calibration, given after the first, moves
  // the white less than the first pass did.
  WriteFile(dir / "readings2.csv", ReadingsCsv(dir / "second/CT.dat", "sRGB (Default)"));
  ExpectSuccess({"--refine", "ID", "noisy.csv", (dir / "refined/out"), "--verified",
                 (dir / "first/CT.dat"), "sRGB (Default)", "readings.csv", "--verified",
                 (dir / "second/gm_1.ini"), "sRGB (Default)", "readings2.csv"});
  EXPECT_LT(WhiteMiss(dir / "refined/CT.dat"), std::max(second, 2e-4));
}

TEST_F(VerifiedRefine, BadPassesAreRefusedAndWriteNothing) {
  const std::string readings = ReadFile(dir / "readings.csv");
  const std::size_t grey136 = readings.find("\r\n136,136,136,") + 2;
  WriteFile(dir / "nolevel.csv",
            readings.substr(0, grey136) + readings.substr(readings.find("\r\n", grey136) + 2));
  WriteFile(dir / "warm.csv", "R,G,B,x,y,Y\r\nprofile,sRGB Warm\r\n" +
                                  readings.substr(readings.find("\r\n0,0,0,") + 2));
  // Read through "sRGB Warm" but naming "sRGB (Default)": a line's mix-up
  // that the readings' light gives away.
  std::string throughWarm = ReadingsCsv(dir / "first/CT.dat", "sRGB Warm");
  throughWarm.replace(throughWarm.find("sRGB Warm"), 9, "sRGB (Default)");
  WriteFile(dir / "mixedup.csv", throughWarm);
  WriteFile(dir / "few.csv", "R,G,B,x,y,Y\r\n0,0,0,0.26,0.27,0.25\r\n");
  WriteFile(dir / "garbled.csv", "R,G,B,x,y,Y\r\n0,0,zero,0.26,0.27,0.25\r\n");
  const std::string ct = dir / "first/CT.dat";
  struct Case {
    std::vector<std::string> tail;
    std::string message;
  } cases[] = {
      {{"--verified", ct, "sRGB (Default)"}, "--verified needs a calibration, a profile"},
      {{"--verified", ct, "sRGB (Default)", "readings.csv", "--again"}, "unknown --refine option"},
      {{"--verified", "missing.dat", "sRGB (Default)", "readings.csv"},
       "calibration file not found"},
      {{"--verified", ct, "sRGB Nowhere", "readings.csv"}, "calibration holds no such profile"},
      {{"--verified", ct, "sRGB (Default)", "missing.csv"}, "verification readings not found"},
      {{"--verified", ct, "sRGB (Default)", "nolevel.csv"}, "136"},
      {{"--verified", ct, "sRGB (Default)", "few.csv"}, "few.csv"},
      {{"--verified", ct, "sRGB (Default)", "garbled.csv"}, "garbled.csv"},
      {{"--verified", ct, "sRGB (Default)", "warm.csv"}, "taken through another profile"},
      {{"--verified", ct, "sRGB (Default)", "mixedup.csv"}, "verification readings refused"},
      {{"--verified", ct, "sRGB (Default)", "readings.csv", "--verified", ct, "sRGB (Default)",
        "mixedup.csv"},
       "mixedup.csv"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--refine", "ID", "noisy.csv", (dir / "second/out")};
    args.insert(args.end(), c.tail.begin(), c.tail.end());
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir / "second/CT.dat")) << c.message;
    EXPECT_FALSE(FileExists(dir / "second/gm_1.ini")) << c.message;
  }
}

}  // namespace
}  // namespace lutorix_test
