// Outputs that would replace an input of the same run, however the path is
// spelled (companion files on either side included), two outputs that are
// one file, and outputs of the report and the exports without their kind's
// ending: each is refused with exit 2 and one error line before anything is
// written, and the run's folder stays as it was, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_test.h"
#include "export/icc_profile.h"
#include "report/report.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

constexpr char kSameAsInput[] = "output is the same file as the input ";
constexpr char kSameAsOutput[] = "output is the same file as the output ";
constexpr char kReportEnding[] = "report file name must end in .html or .htm";
constexpr char kIccEnding[] = "ICC profile file name must end in .icc or .icm";
constexpr char kCalEnding[] = "CAL file name must end in .cal";

class OutputGuard : public ::testing::Test {
 protected:
  // ov/: measurements with their corrections, a calibration in both forms,
  // DAT and BIN sources with theirs. Beside it files whose names invite a
  // clash: measurements called CT.dat or gm_1.ini, sources called CT.dat,
  // a calibration called Full.cal.
  void SetUp() override {
    fs::create_directories(dir / "ov");
    WriteFile(dir / "ov/panel.csv", SamplePanelCsv());
    WriteFile(dir / "ov/lxCorrections.csv", SampleCorrectionsCsv());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-c", "ID", "ov/panel.csv", "ov/result"},
          {"-w", "ID", "ov/panel.csv", "ov/LCD_B.dat"},
          {"-u", "ID", "ov/panel.csv", "ov/native.bin"}}) {
      const RunResult r = RunLutorix(args, dir.path());
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    for (const char* folder : {"csvct", "csvini", "d.dat", "z.bin", "allin", "r", "w2"}) {
      fs::create_directory(dir / folder);
    }
    WriteFile(dir / "csvct/CT.dat", SamplePanelCsv());
    WriteFile(dir / "csvini/gm_1.ini", SamplePanelCsv());
    WriteFile(dir / "gm_1.ini", SamplePanelCsv());
    fs::copy_file(dir / "ov/LCD_B.dat", dir / "d.dat/CT.dat");
    fs::copy_file(dir / "ov/LCD_B.dat", dir / "src.ini.dat");
    fs::copy_file(dir / "ov/native.bin", dir / "z.bin/CT.dat");
    fs::copy_file(dir / "ov/CT.dat", dir / "allin/Full.cal");
    fs::copy_file(dir / "ov/gm_1.ini", dir / "r/gm_1.ini");
  }

  TempFolder dir;
};

TEST_F(OutputGuard, RefusesAnOutputThatIsAnInputOrAnotherOutput) {
  const bool icc = lutorix::IccExportAvailable();
  const bool report = lutorix::ReportAvailable();
  const std::string noIcc = "ICC export is not available in this build";
  const std::string noReport = "HTML report not available in this build";
  const struct {
    std::vector<std::string> args;
    std::string gist;  // the error line's text after "lutorix: error: "
  } cases[] = {
      // The measurements, a companion and the compared calibration.
      {{"--report", "ov/panel.csv", "ov/CT.dat", "ov/panel.csv"},
       report ? kSameAsInput + std::string("ov/panel.csv") : noReport},
      {{"--report", "ov/panel.csv", "ov/CT.dat", "ov/lxCorrections.csv"},
       report ? kSameAsInput + std::string("ov/lxCorrections.csv") : noReport},
      {{"--report", "ov/panel.csv", "ov/CT.dat", "ov/gm_1.ini", "ov/./gm_1.ini"},
       report ? kSameAsInput + std::string("ov/gm_1.ini") : noReport},
      // OUT forgotten: the last calibration would become the page.
      {{"--report", "ov/panel.csv", "ov/CT.dat", "ov/gm_1.ini"}, report ? kReportEnding : noReport},
      {{"--report", "ov/panel.csv", "ov/CT.dat", "ov/report.txt"},
       report ? kReportEnding : noReport},
      // OUT forgotten after the optional measurements.
      {{"--export-icc", "ov/CT.dat", "Full", "ov/panel.csv"}, icc ? kIccEnding : noIcc},
      {{"--export-icc", "ov/CT.dat", "Full", "ov/panel.csv", "ov/lxCorrections.csv"},
       icc ? kSameAsInput + std::string("ov/lxCorrections.csv") : noIcc},
      {{"--export-icc", "ov/CT.dat", "Full", "ov/CT.dat"},
       icc ? kSameAsInput + std::string("ov/CT.dat") : noIcc},
      {{"--export-cal", "ov/CT.dat", "Full", "ov/CT.dat"}, kSameAsInput + std::string("ov/CT.dat")},
      {{"--export-cal", "ov/CT.dat", "Full", "ov/full.icc"}, kCalEnding},
      {{"--export-cal", "ov/CT.dat", "Full", "ov/full"}, kCalEnding},
      {{"--export-cal", "allin/Full.cal", "all", "allin"},
       kSameAsInput + std::string("allin/Full.cal")},
      {{"-k", "ov/CT.dat", "ov/CT.dat"}, kSameAsInput + std::string("ov/CT.dat")},
      {{"-k", "ov/CT.dat", "ov/../ov/CT.dat"}, kSameAsInput + std::string("ov/CT.dat")},
      // Measurements under the names of the calibration files.
      {{"-x", "ID", "csvct/CT.dat", "csvct/out"}, kSameAsInput + std::string("csvct/CT.dat")},
      {{"-a", "ID", "csvct/CT.dat", "csvct/out"}, kSameAsInput + std::string("csvct/CT.dat")},
      {{"-c", "ID", "csvini/gm_1.ini", "csvini/out"},
       kSameAsInput + std::string("csvini/gm_1.ini")},
      {{"-f", "csvini/gm_1.ini", "csvini"}, kSameAsInput + std::string("csvini/gm_1.ini")},
      {{"-f", "gm_1.ini"}, kSameAsInput + std::string("gm_1.ini")},
      {{"--refine", "ID", "d.dat/CT.dat", "d.dat/out"}, kSameAsInput + std::string("d.dat/CT.dat")},
      // Binary sources under the names of the outputs.
      {{"-b", "src.ini.dat", "src.ini.dat"}, kSameAsInput + std::string("src.ini.dat")},
      {{"-d", "d.dat/CT.dat", "d.dat/out"}, kSameAsInput + std::string("d.dat/CT.dat")},
      {{"-v", "d.dat/CT.dat", "d.dat/out"}, kSameAsInput + std::string("d.dat/CT.dat")},
      {{"-z", "z.bin/CT.dat", "z.bin/out"}, kSameAsInput + std::string("z.bin/CT.dat")},
      {{"-q", "ov/native.bin", "ov/native.bin"}, kSameAsInput + std::string("ov/native.bin")},
      {{"-q", "ov", "ov/native.bin"}, kSameAsInput + std::string("ov/native.bin")},
      // The source files and their companions.
      {{"-w", "ID", "ov/panel.csv", "ov/panel.csv"}, kSameAsInput + std::string("ov/panel.csv")},
      {{"-w", "ID", "ov/panel.csv", "ov/lxCorrections.csv"},
       kSameAsInput + std::string("ov/lxCorrections.csv")},
      {{"-u", "ID", "ov/panel.csv", "ov/panel.csv"}, kSameAsInput + std::string("ov/panel.csv")},
      // A measurement file named as its own correction file.
      {{"-w", "ID", "ov/panel.csv", "w2/LCD_C.dat"}, kSameAsOutput + std::string("w2/LCD_C.dat")},
      {{"-u", "ID", "ov/panel.csv", "w2/adj.bin"}, kSameAsOutput + std::string("w2/adj.bin")},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const auto before = FolderSnapshot(dir.path());
    const RunResult r = RunLutorix(c.args, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    // A companion's path is joined with the platform's separator.
    std::string err = r.err;
    std::replace(err.begin(), err.end(), '\\', '/');
    EXPECT_EQ(err.rfind("lutorix: error: " + c.gist, 0), 0u) << r.err;
    EXPECT_EQ(FolderSnapshot(dir.path()), before);
  }
}

// One file under two names: the CT.dat that -r would write is the gm_1.ini
// it reads.
TEST_F(OutputGuard, RefusesAnInputReachedThroughASecondName) {
  std::error_code error;
  fs::create_hard_link(dir / "r/gm_1.ini", dir / "r/CT.dat", error);
  if (error) GTEST_SKIP() << "no hard links here: " << error.message();
  const auto before = FolderSnapshot(dir.path());
  const RunResult r = RunLutorix({"-r", "r/gm_1.ini"}, dir.path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.rfind("lutorix: error: " + std::string(kSameAsInput) + "r/gm_1.ini", 0), 0u)
      << r.err;
  EXPECT_EQ(FolderSnapshot(dir.path()), before);
}

// The endings are taken in any case; a new file beside the inputs is fine.
TEST_F(OutputGuard, AcceptsTheKindsEndingsInAnyCase) {
  std::vector<std::vector<std::string>> runs = {
      {"--export-cal", "ov/CT.dat", "Full", "ov/FULL.CAL"},
      {"-k", "ov/CT.dat", "ov/k.ini"},
  };
  if (lutorix::IccExportAvailable()) {
    runs.push_back({"--export-icc", "ov/CT.dat", "Full", "ov/full.ICM"});
    runs.push_back({"--export-icc", "ov/CT.dat", "Full", "ov/panel.csv", "ov/full.Icc"});
  }
  if (lutorix::ReportAvailable()) {
    runs.push_back({"--report", "ov/panel.csv", "ov/CT.dat", "ov/report.HTM"});
    runs.push_back({"--report", "ov/panel.csv", "ov/CT.dat", "ov/gm_1.ini", "ov/both.html"});
  }
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.back());
    const RunResult r = RunLutorix(args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_TRUE(FileExists(dir / args.back()));
  }
}

}  // namespace
}  // namespace lutorix_test
