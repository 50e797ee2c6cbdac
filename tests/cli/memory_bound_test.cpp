// Hostile files given to every reader under a 64 MiB address-space limit: a
// 30 MB file that is one line, 30 MB of short lines, and a file whose one
// number runs for 30 MB, as each file the program reads (measurement and
// correction files, CT.dat, gm_1.ini, a tolerances file, exported files
// given to --info) and inside a lot. Each run must be refused (or, for the
// lot, tell its panel failed; -q dumps the first 769 bytes of any file
// given as a BIN file) rather than run out of memory, which the
// limit turns into an allocation failure: exit 3 "unexpected failure", or a
// signal. Runs only where the limit applies: not on Windows, not under the
// address sanitizer (whose shadow memory a limit of 64 MiB cannot hold).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_test.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUTORIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUTORIX_ADDRESS_SANITIZER 1
#endif
#endif

namespace lutorix_test {
namespace {

#if defined(_WIN32) || defined(LUTORIX_ADDRESS_SANITIZER)

TEST(MemoryBound, EveryReaderRefusesHostileFilesWithin64MiB) {
  GTEST_SKIP() << "no address-space limit here";
}

#else

namespace fs = std::filesystem;

constexpr std::size_t kHostileSize = 30u << 20;

struct Hostile {
  const char* name;
  std::string bytes;
};

std::vector<Hostile> HostileFiles() {
  std::string oneLine = "0,0,0,";
  while (oneLine.size() < kHostileSize) oneLine += "1,";
  std::string shortLines;
  while (shortLines.size() < kHostileSize) shortLines += "1,2\n";
  return {{"one line", oneLine},
          {"short lines", shortLines},
          {"huge number", "0,0,0,0.3" + std::string(kHostileSize, '1') + ",0.3,100\r\n"}};
}

// Where the hostile file goes (every place a reader looks, in a folder of
// its own beside good files) and the runs that read it there. "H" stands for
// the hostile file's folder; good/ holds a panel's files made by the program.
struct Reader {
  const char* what;
  std::vector<std::string> places;  // the hostile file's names in H
  std::vector<std::string> args;
};

const Reader kReaders[] = {
    {"measurement CSV", {"m.csv"}, {"-f", "H/m.csv", "H/out.ini"}},
    {"measurement CSV, -c", {"m.csv"}, {"-c", "ID", "H/m.csv", "H/x"}},
    {"measurement CSV, --report", {"m.csv"}, {"--report", "H/m.csv", "good/CT.dat", "H/r.html"}},
    {"corrections CSV", {"lxCorrections.csv"}, {"-f", "H/panel.csv", "H/out.ini"}},
    {"DAT source", {"LCD_B.dat"}, {"-b", "H", "H/out.ini"}},
    {"LCD_C.dat", {"LCD_C.dat"}, {"-d", "H/dat/LCD_B.dat", "H/x"}},
    {"BIN source", {"native.bin"}, {"-z", "H", "H/x"}},
    {"BIN source, -q", {"native.bin"}, {"-q", "H/native.bin", "H/q.csv"}},
    {"adj.bin", {"adj.bin"}, {"-z", "H/bin/native.bin", "H/x"}},
    {"CT.dat", {"CT.dat"}, {"-k", "H/CT.dat", "H/k.ini"}},
    {"CT.dat, --report", {"CT.dat"}, {"--report", "good/panel.csv", "H/CT.dat", "H/r.html"}},
    {"gm_1.ini", {"gm_1.ini"}, {"-r", "H/gm_1.ini"}},
    {"gm_1.ini, --export-cal", {"gm_1.ini"}, {"--export-cal", "H/gm_1.ini", "all", "H"}},
    {"tolerances", {"tolerances.ini"}, {"--lot", "good/lot", "H/lot", "--tolerances", "H/tolerances.ini"}},
    {"a lot's panel", {"lot/b.csv"}, {"--lot", "H/lot", "H/lot-out", "--jobs", "2"}},
    {"--info measurement CSV", {"m.csv"}, {"--info", "H/m.csv"}},
    {"--info corrections CSV", {"lxCorrections.csv"}, {"--info", "H/lxCorrections.csv"}},
    {"--info DAT", {"LCD_B.dat"}, {"--info", "H/LCD_B.dat"}},
    {"--info BIN", {"native.bin"}, {"--info", "H/native.bin"}},
    {"--info correction table", {"LCD_C.dat"}, {"--info", "H/LCD_C.dat"}},
    {"--info CT.dat", {"CT.dat"}, {"--info", "H/CT.dat"}},
    {"--info gm_1.ini", {"gm_1.ini"}, {"--info", "H/gm_1.ini", "--text"}},
    {"--info CAL", {"p.cal"}, {"--info", "H/p.cal"}},
    {"--info ICC", {"p.icc"}, {"--info", "H/p.icc"}},
};

std::vector<std::string> InFolder(const std::vector<std::string>& args, const std::string& h) {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    out.push_back(a == "H" ? h : a.rfind("H/", 0) == 0 ? h + a.substr(1) : a);
  }
  return out;
}

TEST(MemoryBound, EveryReaderRefusesHostileFilesWithin64MiB) {
  TempFolder dir;
  fs::create_directories(dir / "good/lot");
  WriteFile(dir / "good/panel.csv", SamplePanelCsv());
  WriteFile(dir / "good/lot/a.csv", SamplePanelCsv());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-c", "ID", "good/panel.csv", "good/x"},
        {"-w", "ID", "good/panel.csv", "good/LCD_B.dat"},
        {"-u", "ID", "good/panel.csv", "good/native.bin"}}) {
    ASSERT_EQ(RunLutorix(args, dir.path()).exitCode, 0);
  }
  // A run of the program under the limit works at all.
  const std::string limit = "ulimit -v 65536 && exec \"$@\"";
  ASSERT_EQ(RunAfter(limit, {"-c", "ID", "good/panel.csv", "good/y"}, dir.path()).exitCode, 0);
  int n = 0;
  for (const Hostile& hostile : HostileFiles()) {
    const std::string file = dir / (std::string("hostile-") + std::to_string(n++));
    WriteFile(file, hostile.bytes);
    for (const Reader& reader : kReaders) {
      SCOPED_TRACE(std::string(hostile.name) + ", " + reader.what);
      // A folder of good files with the hostile one linked in.
      const std::string h = dir / (std::string("h") + std::to_string(n));
      fs::remove_all(h);
      for (const char* sub : {"dat", "bin", "lot"}) fs::create_directories(h + "/" + sub);
      fs::copy_file(dir / "good/panel.csv", h + "/panel.csv");
      fs::copy_file(dir / "good/panel.csv", h + "/lot/a.csv");
      fs::copy_file(dir / "good/LCD_B.dat", h + "/dat/LCD_B.dat");
      fs::copy_file(dir / "good/native.bin", h + "/bin/native.bin");
      for (const std::string& place : reader.places) {
        fs::create_directories(fs::path(h + "/" + place).parent_path());
        fs::create_hard_link(file, h + "/" + place);
        // The correction files' own folders.
        if (place == "LCD_C.dat") fs::create_hard_link(file, h + "/dat/LCD_C.dat");
        if (place == "adj.bin") fs::create_hard_link(file, h + "/bin/adj.bin");
      }
      const RunResult r = RunAfter(limit, InFolder(reader.args, h), dir.path());
      // Refused, or a lot telling its panel failed; -q reads only the 769
      // bytes of a BIN file, whatever follows them.
      EXPECT_TRUE(r.exitCode == 2 || r.exitCode == 5 || (r.exitCode == 0 && reader.args[0] == "-q"))
          << r.exitCode << " " << r.err;
      EXPECT_EQ(r.err.find("unexpected failure"), std::string::npos) << r.err;
    }
  }
}

#endif

}  // namespace
}  // namespace lutorix_test
