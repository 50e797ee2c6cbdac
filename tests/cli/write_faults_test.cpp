// Outputs that cannot be written, for every mode that writes: the target
// folder is missing or is a regular file, the target is a folder, the
// target's folder cannot be written to, or the disk fills up (a file-size
// limit on POSIX). Each run exits with 4 and one error line, and leaves the
// folder as it was: an earlier good file at the target stays byte for byte,
// and no temporary file is left beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_test.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

// A mode and the files it writes into the target folder; "T" in `args`
// stands for the target folder.
struct WriterMode {
  const char* option;
  std::vector<std::string> args;
  std::vector<std::string> targets;
  bool inputInTarget;  // -r reads its gm_1.ini from the folder it writes to
};

const WriterMode kModes[] = {
    {"-f", {"-f", "panel.csv", "T/gm_1.ini"}, {"gm_1.ini"}, false},
    {"-x", {"-x", "ID", "panel.csv", "T/result"}, {"CT.dat"}, false},
    {"-c", {"-c", "ID", "panel.csv", "T/result"}, {"CT.dat", "gm_1.ini"}, false},
    {"-w", {"-w", "ID", "panel.csv", "T/panel.dat"}, {"panel.dat", "LCD_C.dat"}, false},
    {"-u", {"-u", "ID", "panel.csv", "T/panel.bin"}, {"panel.bin", "adj.bin"}, false},
    {"-b", {"-b", "good", "T/gm_1.ini"}, {"gm_1.ini"}, false},
    {"-d", {"-d", "good", "T/result"}, {"CT.dat"}, false},
    {"-z", {"-z", "good", "T/result"}, {"CT.dat"}, false},
    {"-q", {"-q", "good/native.bin", "T/dump.csv"}, {"dump.csv"}, false},
    {"-k", {"-k", "good/CT.dat", "T/gm_1.ini"}, {"gm_1.ini"}, false},
    {"-r", {"-r", "T/gm_1.ini"}, {"CT.dat"}, true},
};

// The modes that write two files as a pair; the second is the one made to
// fail below, after the first was written complete.
const WriterMode kPairModes[] = {
    {"-c", {"-c", "ID", "panel.csv", "T/result"}, {"CT.dat", "gm_1.ini"}, false},
    {"-a", {"-a", "ID", "panel.csv", "T/result"}, {"CT.dat", "gm_1.ini"}, false},
    {"--refine", {"--refine", "ID", "panel.csv", "T/result"}, {"CT.dat", "gm_1.ini"}, false},
    {"-w", {"-w", "ID", "panel.csv", "T/panel.dat"}, {"panel.dat", "LCD_C.dat"}, false},
    {"-u", {"-u", "ID", "panel.csv", "T/panel.bin"}, {"panel.bin", "adj.bin"}, false},
};

std::vector<std::string> WithTarget(const std::vector<std::string>& args, const std::string& t) {
  std::vector<std::string> out;
  for (const std::string& a : args) out.push_back(a.rfind("T/", 0) == 0 ? t + a.substr(1) : a);
  return out;
}

// Puts a folder, with a file inside, where the file `path` was.
void TurnIntoFolder(const std::string& path) {
  fs::remove(path);
  fs::create_directory(path);
  WriteFile(path + "/inside.txt", "kept\r\n");
}

class WriteFaults : public ::testing::Test {
 protected:
  // The inputs every mode reads: the measurements as CSV, DAT and BIN files,
  // a CT.dat and a gm_1.ini, made by the program itself.
  void SetUp() override {
    WriteFile(dir / "panel.csv", SamplePanelCsv());
    fs::create_directory(dir / "good");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-w", "ID", "panel.csv", "good/LCD_B.dat"},
          {"-u", "ID", "panel.csv", "good/native.bin"},
          {"-c", "ID", "panel.csv", "good/result"}}) {
      const RunResult r = RunLutorix(args, dir.path());
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
  }

  // A target folder holding an earlier good file at every place `mode`
  // writes to (and the gm_1.ini that -r reads).
  std::string PrepareTarget(const WriterMode& mode, const std::string& name) {
    const std::string t = dir / name;
    fs::create_directories(t);
    for (const std::string& file : mode.targets) {
      WriteFile(t + "/" + file, "earlier " + file + "\r\n");
    }
    if (mode.inputInTarget) WriteFile(t + "/gm_1.ini", ReadFile(dir / "good/gm_1.ini"));
    return t;
  }

  // Expects exit 4, one error line naming the failed write, and no change
  // anywhere in the run's folder.
  void ExpectWriteFailure(const RunResult& r, const std::map<std::string, std::string>& before) {
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_EQ(FolderSnapshot(dir.path()), before);
  }

  TempFolder dir;
};

TEST_F(WriteFaults, TargetFolderMissing) {
  for (const WriterMode& mode : kModes) {
    if (mode.inputInTarget) continue;  // the input would be missing first
    SCOPED_TRACE(mode.option);
    const auto before = FolderSnapshot(dir.path());
    ExpectWriteFailure(RunLutorix(WithTarget(mode.args, "missing"), dir.path()), before);
  }
}

TEST_F(WriteFaults, TargetFolderIsARegularFile) {
  WriteFile(dir / "file.txt", "a file, not a folder\r\n");
  for (const WriterMode& mode : kModes) {
    if (mode.inputInTarget) continue;
    SCOPED_TRACE(mode.option);
    const auto before = FolderSnapshot(dir.path());
    ExpectWriteFailure(RunLutorix(WithTarget(mode.args, "file.txt"), dir.path()), before);
  }
}

TEST_F(WriteFaults, TargetIsAFolder) {
  for (const WriterMode& mode : kModes) {
    SCOPED_TRACE(mode.option);
    const std::string t = PrepareTarget(mode, std::string("t") + mode.option);
    // The first file the mode writes is a folder, with a file inside.
    TurnIntoFolder(t + "/" + mode.targets.front());
    const auto before = FolderSnapshot(dir.path());
    ExpectWriteFailure(RunLutorix(WithTarget(mode.args, t), dir.path()), before);
  }
}

// The second file of a pair cannot be put in place: the first, already
// written beside its target, must not replace it either.
TEST_F(WriteFaults, SecondOfAPairIsAFolder) {
  for (const WriterMode& mode : kPairModes) {
    SCOPED_TRACE(mode.option);
    const std::string t = PrepareTarget(mode, std::string("p") + mode.option);
    TurnIntoFolder(t + "/" + mode.targets.back());
    const auto before = FolderSnapshot(dir.path());
    ExpectWriteFailure(RunLutorix(WithTarget(mode.args, t), dir.path()), before);
  }
}

// A target file without write permission in a folder that can be written
// to: renaming over it would replace it, as cp would not. Root ignores the
// permission bits, so on POSIX the runs as root are made as the user nobody
// (skipped when that user cannot run the program here); on Windows the
// file's read-only attribute is set.
TEST_F(WriteFaults, TargetFileReadOnly) {
#ifndef _WIN32
  const bool root = ::geteuid() == 0;
  const std::string asNobody = "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\"";
  if (root && RunAfter(asNobody, {"--version"}, dir.path()).exitCode != 0) {
    GTEST_SKIP() << "running as root without a way to run the program as another user";
  }
  // Everything the runs read can be read by nobody, and the target folders
  // written to.
  fs::permissions(dir.path(), fs::perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : fs::perms::owner_all |
                                                                              fs::perms::group_read |
                                                                              fs::perms::others_read);
  }
#endif
  const auto noWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (const WriterMode& mode : kModes) {
    SCOPED_TRACE(mode.option);
    const std::string t = PrepareTarget(mode, std::string("ro") + mode.option);
    fs::permissions(t, fs::perms::all);
    for (const std::string& file : mode.targets) {
      fs::permissions(t + "/" + file, noWrite, fs::perm_options::remove);
    }
    if (mode.inputInTarget) fs::permissions(t + "/gm_1.ini", fs::perms::others_read, fs::perm_options::add);
    const auto before = FolderSnapshot(dir.path());
#ifndef _WIN32
    const RunResult r = root ? RunAfter(asNobody, WithTarget(mode.args, t), dir.path())
                             : RunLutorix(WithTarget(mode.args, t), dir.path());
#else
    const RunResult r = RunLutorix(WithTarget(mode.args, t), dir.path());
#endif
    ExpectWriteFailure(r, before);
    EXPECT_NE(r.err.find("(Permission denied): " + t), std::string::npos) << r.err;
    for (const std::string& file : mode.targets) {
      fs::permissions(t + "/" + file, fs::perms::owner_write, fs::perm_options::add);
    }
  }
}

#ifndef _WIN32

// The disk fills up after CT.dat (18342 bytes) and before gm_1.ini (some
// 90 kB): a limit of 40 blocks of 512 bytes lets the first through.
TEST_F(WriteFaults, DiskFullAfterTheFirstOfAPair) {
  for (const WriterMode& mode : kPairModes) {
    if (mode.targets.front() != "CT.dat") continue;
    SCOPED_TRACE(mode.option);
    const std::string t = PrepareTarget(mode, std::string("p") + mode.option);
    const auto before = FolderSnapshot(dir.path());
    ExpectWriteFailure(
        RunAfter("ulimit -f 40 && exec \"$@\"", WithTarget(mode.args, t), dir.path()), before);
  }
}

// A target folder nothing can be written into: the program runs as root in
// CI, which permission bits do not stop, so there the folder is made
// read-only by a bind mount in a mount namespace of the program's own (gone
// when it ends); elsewhere the folder's write permission is taken away.
TEST_F(WriteFaults, TargetFolderReadOnly) {
  const bool root = ::geteuid() == 0;
  if (root && std::system("unshare -m true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "running as root without the right to make a mount namespace";
  }
  for (const WriterMode& mode : kModes) {
    SCOPED_TRACE(mode.option);
    const std::string t = PrepareTarget(mode, std::string("t") + mode.option);
    const auto before = FolderSnapshot(dir.path());
    RunResult r;
    if (root) {
      const std::string readOnly = "mount --bind " + ShellQuote(t) + " " + ShellQuote(t) +
                                   " && mount -o remount,ro,bind " + ShellQuote(t) + " " + ShellQuote(t) +
                                   " && exec \"$@\"";
      r = RunAfter("exec unshare -m --propagation private sh -c " + ShellQuote(readOnly) +
                       " mounted \"$@\"",
                   WithTarget(mode.args, t), dir.path());
    } else {
      fs::permissions(t, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      r = RunLutorix(WithTarget(mode.args, t), dir.path());
      fs::permissions(t, fs::perms::owner_write, fs::perm_options::add);
    }
    ExpectWriteFailure(r, before);
  }
}

// The disk fills up: a file-size limit of 512 bytes, below every output and
// above the one error line, which must still get through. Without care the
// limit's signal would end the program mid-write, with no message and the
// temporary file left behind.
TEST_F(WriteFaults, DiskFull) {
  for (const WriterMode& mode : kModes) {
    SCOPED_TRACE(mode.option);
    const std::string t = PrepareTarget(mode, std::string("t") + mode.option);
    const auto before = FolderSnapshot(dir.path());
    // The shell counts the limit in 512-byte blocks.
    ExpectWriteFailure(
        RunAfter("ulimit -f 1 && exec \"$@\"", WithTarget(mode.args, t), dir.path()), before);
  }
}

// What a mode prints cannot be written (standard output on a full disk):
// the printed text is not all there, so the run must not succeed.
TEST_F(WriteFaults, PrintedTextOnAFullDisk) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::vector<std::string> printing[] = {
      {"--version"},
      {"--help"},
      {"--info", "panel.csv"},
      {"--info", "good/CT.dat", "--text"},
  };
  for (const std::vector<std::string>& args : printing) {
    SCOPED_TRACE(args[0] + " " + args.back());
    const RunResult r = RunAfter("exec \"$@\" >/dev/full", args, dir.path());
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_EQ(r.err, "lutorix: error: cannot write (No space left on device): standard output\n");
  }
}

#endif

}  // namespace
}  // namespace lutorix_test
