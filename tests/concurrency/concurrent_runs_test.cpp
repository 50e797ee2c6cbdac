// Calibrations run at once on several threads of one process, through the
// in-process entry point: every mode that computes, the conversions, the
// report and the exports, on several panels, each run into its own folder.
// Each run must give the exit code and write the bytes the same run gives
// when it runs alone. The runs alone come first, one after another; then a
// few rounds run every job again, each round in another order, on a pool of
// threads.
//
// The working folder is one per process: every path given here is absolute,
// and no job uses a mode that writes into the working folder. Failing runs
// print their message on standard error, where the threads' lines mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver/driver.h"
#include "support/run_program.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

// One command line; "@in/" and "@out/" at the start of a word stand for the
// panel's input folder and the job's own output folder.
struct Job {
  std::string name;
  std::string inputs;  // the panel's input folder
  std::vector<std::string> words;
  std::string copyIn;  // a file of the input folder copied into the output folder first
  bool fails = false;  // the run fails (exit code 2 to 4) and writes nothing
};

// What one run gave: its exit code and every file of its output folder.
struct Outcome {
  int exitCode = -1;
  std::map<std::string, std::string> files;  // relative path -> bytes
};

// The one part of an output that may differ from run to run: the creation
// time a CAL file (its CREATED line) and an ICC profile (header bytes 24 to
// 35) carry.
std::string WithoutCreationTime(const std::string& name, std::string bytes) {
  const std::string ext = fs::path(name).extension().string();
  if (ext == ".icc" && bytes.size() >= 36) {
    std::fill(bytes.begin() + 24, bytes.begin() + 36, '\0');
  } else if (ext == ".cal") {
    // The value between the quotes of every CREATED line is emptied.
    const std::string key = "\nCREATED \"";
    for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
      const std::size_t begin = at + key.size();
      const std::size_t end = bytes.find_first_of("\"\r\n", begin);
      if (end != std::string::npos && bytes[end] == '"') bytes.erase(begin, end - begin);
    }
  }
  return bytes;
}

std::map<std::string, std::string> FilesUnder(const fs::path& top) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), top).generic_string();
    files[name] = WithoutCreationTime(name, ReadFile(entry.path().string()));
  }
  return files;
}

std::string Expanded(const std::string& word, const std::string& in, const std::string& out) {
  if (word.rfind("@in/", 0) == 0) return (fs::path(in) / word.substr(4)).string();
  if (word.rfind("@out/", 0) == 0) return (fs::path(out) / word.substr(5)).string();
  return word;
}

// Makes the job's output folder (empty) and what goes in it beforehand.
void PrepareOutput(const Job& job, const fs::path& out) {
  fs::remove_all(out);
  fs::create_directories(out);
  if (!job.copyIn.empty()) {
    fs::copy_file(fs::path(job.inputs) / job.copyIn, out / fs::path(job.copyIn).filename());
  }
}

int RunJob(const Job& job, const fs::path& out) {
  std::vector<std::string> words{"lutorix"};
  for (const std::string& word : job.words)
    words.push_back(Expanded(word, job.inputs, out.string()));
  try {
    return lutorix::RunLutorix(words);
  } catch (const std::exception&) {
    return -1;  // never expected: the entry point reports every failure as an exit code
  }
}

// Runs every job once on `threads` threads, in an order drawn from `seed`,
// each into top/<job name>.
std::vector<Outcome> RunAll(const std::vector<Job>& jobs, const fs::path& top, int threads,
                            unsigned seed) {
  for (const Job& job : jobs) PrepareOutput(job, top / job.name);
  std::vector<std::size_t> order(jobs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));

  std::vector<int> codes(jobs.size(), -1);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k = next++; k < order.size(); k = next++) {
      const std::size_t i = order[k];
      codes[i] = RunJob(jobs[i], top / jobs[i].name);
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& thread : pool) thread.join();

  std::vector<Outcome> outcomes(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    outcomes[i].exitCode = codes[i];
    outcomes[i].files = FilesUnder(top / jobs[i].name);
  }
  return outcomes;
}

// The names of the files that differ between two outcomes, or "".
std::string Differences(const Outcome& alone, const Outcome& together) {
  std::string differ;
  for (const auto& [name, bytes] : alone.files) {
    const auto other = together.files.find(name);
    if (other == together.files.end()) {
      differ += " " + name + " (missing)";
    } else if (other->second != bytes) {
      differ += " " + name;
    }
  }
  for (const auto& [name, bytes] : together.files) {
    if (!alone.files.count(name)) differ += " " + name + " (extra)";
  }
  return differ;
}

// The measurement files the panels come from: the example with and without
// its corrections, and the unusual but valid panels of the test data.
struct Panel {
  const char* name;
  const char* csv;          // relative to the source tree
  const char* corrections;  // or null
};

const Panel kPanels[] = {
    {"example", "examples/panel.csv", "examples/lxCorrections.csv"},
    {"example-plain", "examples/panel.csv", nullptr},
    {"noisy", "tests/data/unusual/noisy.csv", nullptr},
    {"drifting", "tests/data/unusual/drifting-primaries.csv", "examples/lxCorrections.csv"},
    {"wide-dim", "tests/data/unusual/wide-dim.csv", nullptr},
    {"thin-gamut", "tests/data/unusual/thin-gamut.csv", nullptr},
    {"black", "tests/data/unusual/black-0002.csv", nullptr},
    {"dark-first", "tests/data/unusual/dark-first-levels.csv", nullptr},
};

// Every job on one panel. Its input folder holds panel.csv (and
// lxCorrections.csv), the DAT and BIN sources written from it (src/, bsrc/)
// and a calibration computed from it (cal/).
std::vector<Job> PanelJobs(const std::string& panel, const std::string& in) {
  const std::vector<std::vector<std::string>> commands = {
      {"-f", "@in/panel.csv", "@out/gm_1.ini"},
      {"-f", "@in/panel.csv", "@out/"},
      {"-x", "LTX0001", "@in/panel.csv", "@out/result"},
      {"-c", "LTX0001", "@in/panel.csv", "@out/result"},
      {"-a", "LTX0001", "@in/panel.csv", "@out/result"},  // 7-bit levels
      {"-b", "@in/src", "@out/gm_1.ini"},
      {"-d", "@in/src", "@out/result"},
      {"-v", "@in/src/LCD_B.dat", "@out/result"},
      {"-z", "@in/bsrc", "@out/result"},
      {"-w", "LTX0002", "@in/panel.csv", "@out/LCD_B.dat"},
      {"-u", "LTX0002", "@in/panel.csv", "@out/native.bin"},
      {"-q", "@in/bsrc/native.bin", "@out/dump.csv"},
      {"-k", "@in/cal/CT.dat", "@out/gm_1.ini"},
      {"--refine", "LTX0001", "@in/panel.csv", "@out/result"},
      {"--report", "@in/panel.csv", "@in/cal/CT.dat", "@out/report.html"},
      {"--export-cal", "@in/cal/CT.dat", "all", "@out/"},
      {"--export-icc", "@in/cal/CT.dat", "sRGB (Default)", "@in/panel.csv", "@out/panel.icc"},
  };
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    jobs.push_back({panel + "-" + std::to_string(i) + commands[i][0], in, commands[i], ""});
  }
#ifndef _WIN32
  // The runs that read gm_1.ini. (Under Windows the system's profile
  // functions read each of its keys from the file again: seconds a run, too
  // slow for many rounds.)
  jobs.push_back({panel + "-ini-to-ct", in, {"-r", "@out/gm_1.ini"}, "cal/gm_1.ini"});
  jobs.push_back({panel + "-ini-report",
                  in,
                  {"--report", "@in/src/LCD_B.dat", "@in/cal/gm_1.ini", "@out/report.html"},
                  ""});
  jobs.push_back({panel + "-ini-cal",
                  in,
                  {"--export-cal", "@in/cal/gm_1.ini", "Rec.709", "@out/rec709.cal"},
                  ""});
  jobs.push_back({panel + "-ini-icc",
                  in,
                  {"--export-icc", "@in/cal/gm_1.ini", "sRGB Warm", "@out/generic.icc"},
                  ""});
#endif
  return jobs;
}

std::string SourceFile(const std::string& relative) {
  const std::string bytes = ReadFile((fs::path(LUTORIX_SOURCE_DIR) / relative).string());
  EXPECT_FALSE(bytes.empty()) << relative;
  return bytes;
}

class ConcurrentRuns : public ::testing::Test {
 protected:
  // The inputs and the runs alone, once for all tests of the program.
  static void SetUpTestSuite() {
    top_ = new TempFolder;
    const fs::path inputs = fs::path(top_->path()) / "inputs";
    jobs_ = new std::vector<Job>;
    for (const Panel& panel : kPanels) {
      const fs::path in = inputs / panel.name;
      fs::create_directories(in / "src");
      fs::create_directories(in / "bsrc");
      fs::create_directories(in / "cal");
      WriteFile((in / "panel.csv").string(), SourceFile(panel.csv));
      if (panel.corrections) {
        WriteFile((in / "lxCorrections.csv").string(), SourceFile(panel.corrections));
      }
      const std::string csv = (in / "panel.csv").string();
      for (const std::vector<std::string>& made :
           {std::vector<std::string>{"lutorix", "-w", "LTX0001", csv,
                                     (in / "src/LCD_B.dat").string()},
            std::vector<std::string>{"lutorix", "-u", "LTX0001", csv,
                                     (in / "bsrc/native.bin").string()},
            std::vector<std::string>{"lutorix", "-c", "LTX0001", csv,
                                     (in / "cal/result").string()}}) {
        ASSERT_EQ(lutorix::RunLutorix(made), 0) << panel.name << " " << made[1];
      }
      for (Job& job : PanelJobs(panel.name, in.string())) jobs_->push_back(std::move(job));
    }
    // Runs that fail, each with its own reason.
    const fs::path bad = inputs / "bad";
    fs::create_directories(bad);
    for (const char* name : {"grey-on-edge.csv", "red-green-swapped.csv", "truncated.csv"}) {
      WriteFile((bad / name).string(),
                SourceFile(std::string("tests/data/bad/measurement/") + name));
    }
    const std::string b = bad.string();
    jobs_->push_back(
        {"constant-ramp", b, {"-c", "ID", "@in/grey-on-edge.csv", "@out/x"}, "", true});
    jobs_->push_back({"swapped", b, {"-f", "@in/red-green-swapped.csv", "@out/"}, "", true});
    jobs_->push_back({"truncated", b, {"-a", "ID", "@in/truncated.csv", "@out/x"}, "", true});
    jobs_->push_back({"missing", b, {"--refine", "ID", "@in/nosuch.csv", "@out/x"}, "", true});
    jobs_->push_back({"unknown-profile",
                      (inputs / "example").string(),
                      {"--export-cal", "@in/cal/CT.dat", "sRGB Default", "@out/o.cal"},
                      "",
                      true});

    alone_ = new std::vector<Outcome>(RunAll(*jobs_, fs::path(top_->path()) / "alone", 1, 0));
  }

  static void TearDownTestSuite() {
    delete alone_;
    delete jobs_;
    delete top_;
    alone_ = nullptr;
    jobs_ = nullptr;
    top_ = nullptr;
  }

  // `rounds` rounds of every job on `threads` threads, each compared with
  // the job run alone.
  static void RunRounds(int threads, int rounds) {
    ASSERT_NE(alone_, nullptr);
    for (int round = 0; round < rounds; ++round) {
      const fs::path top = fs::path(top_->path()) / ("threads-" + std::to_string(threads) +
                                                     "-round-" + std::to_string(round));
      const std::vector<Outcome> together = RunAll(*jobs_, top, threads, 1000u + round);
      int failed = 0;
      for (std::size_t i = 0; i < jobs_->size() && failed < 20; ++i) {
        const Outcome& expected = (*alone_)[i];
        const std::string differ = Differences(expected, together[i]);
        const bool same = together[i].exitCode == expected.exitCode && differ.empty();
        EXPECT_TRUE(same) << (*jobs_)[i].name << " (round " << round << "): exit code "
                          << together[i].exitCode << ", alone " << expected.exitCode
                          << "; files that differ:" << (differ.empty() ? " none" : differ);
        if (!same) ++failed;
      }
      fs::remove_all(top);
    }
  }

  static TempFolder* top_;
  static std::vector<Job>* jobs_;
  static std::vector<Outcome>* alone_;
};

TempFolder* ConcurrentRuns::top_ = nullptr;
std::vector<Job>* ConcurrentRuns::jobs_ = nullptr;
std::vector<Outcome>* ConcurrentRuns::alone_ = nullptr;

// The runs alone made what they should: every job on a panel succeeded and
// wrote its files, every failing job failed and wrote nothing (otherwise the
// comparisons would prove little).
TEST_F(ConcurrentRuns, RunsAloneWriteTheirFiles) {
  for (std::size_t i = 0; i < jobs_->size(); ++i) {
    const Job& job = (*jobs_)[i];
    const Outcome& o = (*alone_)[i];
    if (job.fails) {
      EXPECT_GE(o.exitCode, 2) << job.name;
      EXPECT_LE(o.exitCode, 4) << job.name;
      EXPECT_TRUE(o.files.empty()) << job.name;
    } else {
      EXPECT_EQ(o.exitCode, 0) << job.name;
      EXPECT_GT(o.files.size(), job.copyIn.empty() ? 0u : 1u) << job.name;
    }
  }
}

// Each run again, one after another on one other thread: a run leaves
// nothing behind that changes the next.
TEST_F(ConcurrentRuns, OneThreadMatchesRunsAlone) { RunRounds(1, 1); }

// Four threads at once (more than the cores of a small machine, so that runs
// are also interrupted halfway), three rounds in different orders.
TEST_F(ConcurrentRuns, FourThreadsMatchRunsAlone) { RunRounds(4, 3); }

}  // namespace
}  // namespace lutorix_test
