// --refine ID MEASUREMENTS OUT through the built program: the files it
// writes, the inputs it takes, and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_test.h"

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

}  // namespace
}  // namespace lutorix_test
