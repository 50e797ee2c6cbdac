// The soak: 2,000 runs of the program in process (fewer under Windows, see
// SoakRuns), cycling through every mode on panels generated afresh each
// cycle, with a failing run in every cycle. Every run must give its exit
// code, and the process must hold no more open files and no more memory at
// the end than after the first cycle.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "driver/driver.h"
#include "soak/soak_support.h"
#include "support/run_program.h"
#include "support/synthetic_panel.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

// Growth allowed between the end of the first cycle and the end of the last:
// the heap comes back to where it was but for what the last run's objects
// happen to hold (some 30 KB); resident memory may also keep pages the
// allocator holds for reuse. A leak of 130 bytes a run exceeds the first.
constexpr long long kHeapGrowthLimit = 256 << 10;
constexpr long long kResidentGrowthLimit = 8 << 20;

// A panel unlike the last: primaries, white, tone and brightness drawn at
// random around a plausible laptop panel.
SyntheticPanel RandomPanel(std::mt19937& random) {
  std::uniform_real_distribution<double> shift(-0.01, 0.01);
  SyntheticPanel p;
  for (auto* xy : {&p.red, &p.green, &p.blue, &p.white}) {
    (*xy)[0] += shift(random);
    (*xy)[1] += shift(random);
  }
  std::uniform_real_distribution<double> scale(0.5, 1.5), exponent(1.9, 2.5), black(0.0, 0.5);
  for (int c = 0; c < 3; ++c) {
    p.peak[c] *= scale(random);
    p.exponent[c] = exponent(random);
  }
  p.black = black(random);
  return p;
}

std::string Row(int r, int g, int b, const std::array<double, 2>& xy, double luminance) {
  char line[128];
  std::snprintf(line, sizeof line, "%d,%d,%d,%.4f,%.4f,%.4f\r\n", r, g, b, xy[0], xy[1],
                luminance);
  return line;
}

// The panel's measurement file: black, then the grey, red, green and blue
// ramps at the 8-bit grid levels.
std::string PanelCsv(const SyntheticPanel& p) {
  std::string csv = Row(0, 0, 0, p.white, p.black);
  for (int k = 1; k < lutorix::kLevelCount; ++k) {
    const int level = static_cast<int>(lutorix::kLevelGrid8Bit[k]);
    csv += Row(level, level, level, p.white, p.GreyLuminance(level));
  }
  const std::array<double, 2>* primaries[3] = {&p.red, &p.green, &p.blue};
  for (int c = 0; c < 3; ++c) {
    for (int k = 1; k < lutorix::kLevelCount; ++k) {
      const int level = static_cast<int>(lutorix::kLevelGrid8Bit[k]);
      csv += Row(c == 0 ? level : 0, c == 1 ? level : 0, c == 2 ? level : 0, *primaries[c],
                 p.ChannelLuminance(c, level));
    }
  }
  return csv;
}

// 18 lines of 16 corrections in thousandths.
std::string CorrectionsCsv(std::mt19937& random) {
  std::uniform_int_distribution<int> value(-20, 20);
  std::string csv;
  for (int line = 0; line < 18; ++line) {
    for (int i = 0; i < 16; ++i) csv += std::to_string(value(random)) + (i < 15 ? "," : "\r\n");
  }
  return csv;
}

struct SoakRun {
  std::vector<std::string> args;  // after the program name
  int exitCode;
};

// One cycle: every mode once, in an order where each mode's input was made
// by an earlier one, then one run that fails.
const SoakRun kCycle[] = {
    {{"-f", "panel.csv"}, 0},
    {{"-f", "panel.csv", "out.ini"}, 0},
    {{"-w", "ID", "panel.csv", "src/LCD_B.dat"}, 0},
    {{"-u", "ID", "panel.csv", "src/native.bin"}, 0},
    {{"-x", "ID", "panel.csv", "x/result"}, 0},
    {{"-c", "ID", "panel.csv", "c/result"}, 0},
    {{"-a", "ID", "panel.csv", "a/result"}, 0},
    {{"-b", "src"}, 0},
    {{"-b", "src", "b.ini"}, 0},
    {{"-d", "src", "d/result"}, 0},
    {{"-z", "src", "z/result"}, 0},
    {{"-v", "src", "v/result"}, 0},
    {{"-q", "src/native.bin", "dump.csv"}, 0},
    {{"-k", "c/CT.dat", "k.ini"}, 0},
    {{"-r", "c/gm_1.ini"}, 0},
};
constexpr int kCycleLength = sizeof kCycle / sizeof kCycle[0] + 1;

// The failing run of cycle `n`: each failure path in turn.
const SoakRun kFailures[] = {
    {{"-f", "missing.csv"}, 2},
    {{"-k", "dump.csv", "k.ini"}, 2},                   // not a CT.dat
    {{"-f", "panel.csv", "missing/gm_1.ini"}, 4},       // no such folder
    {{"-d", "src/LCD_C.dat", "d/result"}, 2},           // a correction file read as measurements
    {{"-r", "out.csv"}, 2},                             // no calibration INI name
};

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    fs::current_path(dir.path());
    for (const char* folder : {"src", "x", "c", "a", "d", "z", "v"}) fs::create_directory(folder);
  }
  void TearDown() override { fs::current_path(home_); }

  TempFolder dir;

 private:
  fs::path home_;
};

int RunOnce(const SoakRun& run, lutorix::RunState* finished) {
  std::vector<std::string> words{"lutorix"};
  words.insert(words.end(), run.args.begin(), run.args.end());
  return lutorix::RunLutorix(words, finished);
}

TEST_F(Soak, EveryModeOverGeneratedPanels) {
  std::mt19937 random(20240611);
  long files = -1;
  long long heap = -1, resident = -1;
  const auto start = std::chrono::steady_clock::now();
  const int runs = SoakRuns();
  for (int i = 0; i < runs; ++i) {
    const int step = i % kCycleLength;
    const int cycle = i / kCycleLength;
    if (step == 0) {
      WriteFile("panel.csv", PanelCsv(RandomPanel(random)));
      // Every other panel comes with corrections, so both computations run.
      if (cycle % 2 == 0) {
        WriteFile("lxCorrections.csv", CorrectionsCsv(random));
      } else {
        fs::remove("lxCorrections.csv");
      }
    }
    const bool failure = step == kCycleLength - 1;
    const SoakRun& run = failure ? kFailures[cycle % (sizeof kFailures / sizeof kFailures[0])]
                             : kCycle[step];
    int code;
    lutorix::RunState finished;
    {
      const QuietStderr quiet;
      code = RunOnce(run, &finished);
    }
    ASSERT_EQ(code, run.exitCode) << "run " << i << ": " << run.args[0] << " "
                                  << finished.failure.what << ": " << finished.failure.subject;
    if (i == kCycleLength - 1) {  // the first cycle done: everything is warmed up
      files = OpenFileCount();
      heap = HeapBytesInUse();
      resident = ResidentBytes();
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "soak: %d runs in %.1f s; open files %ld -> %ld, heap %lld -> %lld, resident %lld -> %lld\n",
      runs, seconds, files, OpenFileCount(), heap, HeapBytesInUse(), resident, ResidentBytes());

  if (files >= 0) {
    EXPECT_EQ(OpenFileCount(), files) << "open files after the first cycle";
  }
  if (heap >= 0) {
    EXPECT_LE(HeapBytesInUse() - heap, kHeapGrowthLimit) << "heap in use after the first cycle";
  }
  if (resident >= 0 && !ResidentMemoryGrowsByDesign()) {
    EXPECT_LE(ResidentBytes() - resident, kResidentGrowthLimit)
        << "resident memory after the first cycle";
  }
  if (files < 0 && heap < 0 && resident < 0) {
    GTEST_SKIP() << "this platform tells neither open files nor memory";
  }
}

}  // namespace
}  // namespace lutorix_test
