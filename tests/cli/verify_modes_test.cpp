// --verify: a calibration verified with readings taken through one of its
// profiles, its table, verdict and exit codes, and the inputs it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_test.h"
#include "cli/simulated_verification.h"
#include "report/colour_metrics.h"

namespace lutorix_test {
namespace {

class VerifyMode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!lutorix::ColourMetricsAvailable()) GTEST_SKIP() << "no report in this build";
    // The example panel, without its level corrections.
    WriteFile(dir / "panel.csv",
              ReadFile(std::string(LUTORIX_TEST_DATA) + "/../../examples/panel.csv"));
    std::filesystem::create_directory(dir / "cal");
    ASSERT_EQ(RunLutorix({"-c", "LTX0001", "panel.csv", "cal/result"}, dir.path()).exitCode, 0);
  }

  // Readings of the panel's model through profile `taken` of cal/CT.dat,
  // naming `named`.
  std::string Readings(const std::string& taken, const std::string& named) {
    return SimulatedVerificationCsv(dir / "panel.csv", dir / "cal/CT.dat", taken, named);
  }

  TempFolder dir;
};

TEST_F(VerifyMode, TableVerdictAndPage) {
  WriteFile(dir / "default.csv", Readings("sRGB (Default)", "sRGB (Default)"));
  const RunResult pass =
      RunLutorix({"--verify", "panel.csv", "cal/CT.dat", "sRGB (Default)", "default.csv", "v.html"},
                 dir.path());
  EXPECT_EQ(pass.exitCode, 0) << pass.err;
  EXPECT_EQ(pass.err, "");
  for (const char* row :
       {"white CIEDE2000", "white delta xy", "mean grey CIEDE2000", "max grey CIEDE2000",
        "gamma at 50 %", "contrast", "white cd/m2", "red at 255, x y", "verdict: pass"}) {
    EXPECT_NE(pass.out.find(row), std::string::npos) << row << "\n" << pass.out;
  }
  const std::string page = ReadFile(dir / "v.html");
  EXPECT_TRUE(AllLinesEndInCrLf(page));
  EXPECT_NE(page.find("<section id=\"measured\">\r\n<h2>Measured: sRGB (Default)</h2>"),
            std::string::npos);
  EXPECT_NE(page.find("Verdict: <strong>pass</strong>"), std::string::npos);
  EXPECT_NE(page.find("id=\"measured-delta-e\""), std::string::npos);
  EXPECT_EQ(page.find("Warning: "), std::string::npos);

  // The same readings against limits they miss: exit 5 and the limits missed.
  WriteFile(dir / "tight.ini", "[all]\nwhite_delta_e = 0\n");
  const RunResult fail = RunLutorix({"--verify", "panel.csv", "cal/gm_1.ini", "sRGB (Default)",
                                     "default.csv", "--tolerances", "tight.ini"},
                                    dir.path());
  EXPECT_EQ(fail.exitCode, 5) << fail.err;
  EXPECT_EQ(fail.err.rfind("lutorix: error: verification failed: sRGB (Default): white \xCE\x94"
                           "E2000 ",
                           0),
            0u)
      << fail.err;
  EXPECT_TRUE(IsOneErrorLine(fail.err)) << fail.err;
  EXPECT_NE(fail.out.find("verdict: fail (white"), std::string::npos) << fail.out;
}

TEST_F(VerifyMode, ReadingsThroughAnotherProfileAreToldNotJudgedSilently) {
  WriteFile(dir / "warm.csv", Readings("sRGB Warm", ""));
  // Limits the readings meet, so that the verdict is a pass.
  WriteFile(dir / "loose.ini",
            "[all]\nwhite_delta_e = none\nwhite_delta_xy = none\nmean_grey_delta_e = none\n"
            "max_grey_delta_e = none\n");
  const RunResult r = RunLutorix({"--verify", "panel.csv", "cal/CT.dat", "sRGB (Default)",
                                  "warm.csv", "v.html", "--tolerances", "loose.ini"},
                                 dir.path());
  EXPECT_NE(r.err.find("lutorix: warning: the readings lie far beyond the noise from the "
                       "prediction"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("taken through another profile than the one named?: warm.csv"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("verdict: pass"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("warning: the readings lie far"), std::string::npos) << r.out;
  EXPECT_NE(ReadFile(dir / "v.html").find("<p class=\"warn\">Warning: the readings lie far"),
            std::string::npos);
  // A pass: the warning its one line on standard error.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;

  // A fail, or a page that cannot be written: the error its one line, the
  // contradiction told in it.
  WriteFile(dir / "tight.ini", "[all]\nwhite_delta_e = 0\n");
  const RunResult fail = RunLutorix({"--verify", "panel.csv", "cal/CT.dat", "sRGB (Default)",
                                     "warm.csv", "--tolerances", "tight.ini"},
                                    dir.path());
  EXPECT_EQ(fail.exitCode, 5) << fail.err;
  EXPECT_TRUE(IsOneErrorLine(fail.err)) << fail.err;
  EXPECT_NE(fail.err.find("verification failed, on readings that contradict the prediction: "
                          "sRGB (Default): white"),
            std::string::npos)
      << fail.err;
  EXPECT_NE(fail.out.find("warning: the readings lie far"), std::string::npos) << fail.out;
  const RunResult unwritable =
      RunLutorix({"--verify", "panel.csv", "cal/CT.dat", "sRGB (Default)", "warm.csv", "no/v.html"},
                 dir.path());
  EXPECT_EQ(unwritable.exitCode, 4) << unwritable.err;
  EXPECT_TRUE(IsOneErrorLine(unwritable.err)) << unwritable.err;
  EXPECT_EQ(unwritable.out, "");
}

TEST_F(VerifyMode, RefusesBadInputWithOneLineAndWritesNothing) {
  const std::string good = Readings("sRGB (Default)", "");
  WriteFile(dir / "good.csv", good);
  std::string cut = good;
  const std::size_t at = cut.find("\r\n136,136,136,");
  cut.erase(at, cut.find("\r\n", at + 2) - at);
  WriteFile(dir / "cut.csv", cut);
  WriteFile(dir / "few.csv", good.substr(0, good.find("\r\n", 400) + 2));
  WriteFile(dir / "named.csv", Readings("sRGB (Default)", "sRGB Warm"));
  WriteFile(dir / "broken.csv", "R,G,B,x,y,Y\r\n0,0,0,0.3,0.3\r\n");
  // The white read as dark as the black (the instrument off the screen).
  std::string dark = good;
  const std::size_t white = dark.find("\r\n255,255,255,") + 2;
  const std::size_t end = dark.find("\r\n", white);
  dark.replace(dark.rfind(',', end) + 1, end - dark.rfind(',', end) - 1, "0.0001");
  WriteFile(dir / "dark.csv", dark);
  WriteFile(dir / "bad.ini", "[all]\nwhite_dxy = 1\n");
  struct Case {
    std::vector<std::string> args;
    const char* gist;
  };
  const std::string d = "sRGB (Default)";
  const Case cases[] = {
      {{"panel.csv", "cal/CT.dat", d, "cut.csv", "out.html"},
       "no reading of the grey at input 136"},
      {{"panel.csv", "cal/CT.dat", d, "few.csv", "out.html"},
       "patches a verification needs are missing"},
      {{"panel.csv", "cal/CT.dat", "Vivid", "good.csv", "out.html"},
       "no profile of this name in cal/CT.dat"},
      {{"panel.csv", "cal/CT.dat", d, "named.csv"},
       "taken through the profile \"sRGB Warm\", not \"sRGB (Default)\": named.csv"},
      {{"panel.csv", "cal/CT.dat", d, "none.csv"}, "cannot read verification readings"},
      {{"panel.csv", "cal/CT.dat", d, "broken.csv"}, "malformed verification line 2"},
      {{"panel.csv", "cal/CT.dat", d, "dark.csv", "out.html"},
       "the measured white is not brighter than the black: dark.csv"},
      {{"none.csv", "cal/CT.dat", d, "good.csv"}, "none.csv"},
      {{"panel.csv", "panel.csv", d, "good.csv"}, "panel.csv"},
      {{"panel.csv", "cal/CT.dat", d, "good.csv", "v.txt"}, "report file name must end in .html"},
      {{"panel.csv", "cal/CT.dat", d, "good.csv", "good.csv"},
       "output is the same file as the input"},
      {{"panel.csv", "cal/CT.dat", d, "good.csv", "--tolerances", "bad.ini"},
       "tolerances file not read"},
      {{"panel.csv", "cal/CT.dat", d}, "usage: --verify MEASUREMENTS CALIBRATION PROFILE READINGS"},
  };
  const auto before = FolderSnapshot(dir.path());
  for (const Case& c : cases) {
    std::vector<std::string> args{"--verify"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << c.gist << ": " << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.gist), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.gist;
  }
  EXPECT_EQ(FolderSnapshot(dir.path()), before);
}

}  // namespace
}  // namespace lutorix_test
