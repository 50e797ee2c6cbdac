#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::ReadFile;
using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

TEST(FileIo, ReplaceFileWritesCompleteFileAndLeavesNoTemporary) {
  TempFolder dir;
  const std::string target = dir / "CT.dat";
  WriteFile(target, "old content that is longer");
  ASSERT_TRUE(ReplaceFile(target, "new", 3));
  EXPECT_EQ(ReadFile(target), "new");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(FileIo, FailedReplaceLeavesTargetUntouched) {
  TempFolder dir;
  // Missing folder.
  EXPECT_FALSE(ReplaceFile(dir / "missing/CT.dat", "x", 1));
  // A folder stands where the file should go.
  std::filesystem::create_directory(dir / "gm_1.ini");
  EXPECT_FALSE(ReplaceFile(dir / "gm_1.ini", "x", 1));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "gm_1.ini"));
  // The folder of the target is a regular file.
  WriteFile(dir / "plain", "keep");
  EXPECT_FALSE(ReplaceFile(dir / "plain/CT.dat", "x", 1));
  EXPECT_EQ(ReadFile(dir / "plain"), "keep");
  EXPECT_FALSE(ReplaceFile("", "x", 1));
}

// A failed call gives the system's reason in its result, and With puts it
// in brackets after what failed; a failure without a reason, or a success,
// gives what failed alone.
TEST(FileIo, FailureCarriesItsReason) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder");
  std::string text;
  std::vector<uint8_t> bytes;
  const std::string missing = std::strerror(ENOENT);
  const struct {
    const char* call;
    FileResult result;
    std::string with;
  } cases[] = {
      {"write into a missing folder", ReplaceFile(dir / "missing/CT.dat", "x", 1),
       "cannot do it (" + missing + ")"},
      {"read a missing file", ReadWholeFile(dir / "none", &text), "cannot do it (" + missing + ")"},
      {"read a folder", ReadFilePrefix(dir / "folder", 10, &bytes),
       "cannot do it (it is a folder)"},
      {"remove a folder", RemoveFileIfPresent(dir / "folder"), "cannot do it (it is a folder)"},
      {"append to a folder", AppendTextLine(dir / "folder", "x"), "cannot do it (it is a folder)"},
      {"write to no path", ReplaceFile("", "x", 1), "cannot do it"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.result) << c.call;
    EXPECT_EQ(c.result.With("cannot do it"), c.with) << c.call;
  }
  // A folder's size: the system's own reason ("Access denied" on Windows).
  FileResult size;
  EXPECT_EQ(FileSizeOf(dir / "folder", &size), -1);
  EXPECT_FALSE(size);
  const std::string sized = size.With("cannot do it");
  EXPECT_EQ(sized.rfind("cannot do it (", 0), 0u) << sized;
  EXPECT_EQ(sized.back(), ')') << sized;
  const FileResult removed = RemoveFileIfPresent(dir / "none");
  EXPECT_TRUE(removed);
  EXPECT_EQ(removed.With("cannot do it"), "cannot do it");
}

TEST(FileIo, TextGoesToDiskWithCrLf) {
  EXPECT_EQ(ToCrLf("a\nb\n\n"), "a\r\nb\r\n\r\n");
  EXPECT_EQ(ToCrLf("no break"), "no break");
  EXPECT_EQ(ToCrLf("\nlast"), "\r\nlast");
  TempFolder dir;
  ASSERT_TRUE(ReplaceTextFile(dir / "t.ini", "[S]\nk=v\n"));
  EXPECT_EQ(ReadFile(dir / "t.ini"), "[S]\r\nk=v\r\n");
}

// The file is converted on its way out in pieces: texts larger than a piece,
// with line ends on either side of a piece's end, come out whole.
TEST(FileIo, LargeTextGoesToDiskWithCrLf) {
  TempFolder dir;
  std::string lines;
  for (int n = 0; lines.size() < 50000; ++n) lines += "Green[" + std::to_string(n) + "]=7\n";
  for (const std::string& text :
       {lines, lines + "no end", std::string(20000, '\n'), std::string(20000, 'x')}) {
    ASSERT_TRUE(ReplaceTextFile(dir / "large.ini", text));
    EXPECT_EQ(ReadFile(dir / "large.ini"), ToCrLf(text)) << text.size();
  }
}

TEST(FileIo, ReadsPrefixWholeFileAndSize) {
  TempFolder dir;
  WriteFile(dir / "f", std::string("abc\0def", 7));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFilePrefix(dir / "f", 4, &bytes));
  EXPECT_EQ(bytes.size(), 4u);
  ASSERT_TRUE(ReadFilePrefix(dir / "f", 100, &bytes));
  EXPECT_EQ(bytes.size(), 7u);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir / "f", &text));
  EXPECT_EQ(text.size(), 7u);
  EXPECT_EQ(FileSizeOf(dir / "f"), 7);
  EXPECT_EQ(FileSizeOf(dir / "missing"), -1);
  EXPECT_EQ(FileSizeOf(dir.path()), -1);
  EXPECT_FALSE(ReadFilePrefix(dir / "missing", 4, &bytes));
  EXPECT_FALSE(ReadFilePrefix(dir.path(), 4, &bytes));
  EXPECT_FALSE(ReadWholeFile(dir.path(), &text));
  EXPECT_TRUE(PathExists(dir.path()));
  EXPECT_TRUE(IsRegularFile(dir / "f"));
  EXPECT_FALSE(IsRegularFile(dir.path()));
}

// A prefix is gathered piece by piece: limits below, at and above the file's
// size, across the pieces' boundaries, give the same bytes as the file.
TEST(FileIo, ReadsPrefixOfLargeFile) {
  TempFolder dir;
  std::string content(40000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
  WriteFile(dir / "large", content);
  for (const std::size_t limit : {0u, 16384u, 16385u, 39999u, 40000u, 1u << 20}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFilePrefix(dir / "large", limit, &bytes)) << limit;
    const std::size_t expected = std::min<std::size_t>(limit, content.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content.substr(0, expected)) << limit;
  }
}

}  // namespace
}  // namespace lutorix

#ifndef _WIN32
namespace lutorix {
namespace {

TEST(FileIo, ReplacedFileKeepsItsPermissions) {
  lutorix_test::TempFolder dir;
  const std::string target = dir / "gm_1.ini";
  lutorix_test::WriteFile(target, "old");
  std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
  ASSERT_TRUE(ReplaceFile(target, "new", 3));
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace lutorix
#endif

namespace lutorix {
namespace {

std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteTogether, TargetsChangeOnlyAtCommit) {
  TempFolder dir;
  WriteFile(dir / "CT.dat", "earlier image");
  {
    WriteTogether pair;
    ASSERT_TRUE(ReplaceFile(dir / "CT.dat", "image", 5));
    ASSERT_TRUE(ReplaceTextFile(dir / "gm_1.ini", "[Display]\n"));
    EXPECT_EQ(ReadFile(dir / "CT.dat"), "earlier image");
    EXPECT_EQ(EntriesOf(dir.path()).size(), 3u);  // CT.dat and two new files beside
    std::string failed;
    ASSERT_TRUE(pair.Commit(&failed)) << failed;
  }
  EXPECT_EQ(ReadFile(dir / "CT.dat"), "image");
  EXPECT_EQ(ReadFile(dir / "gm_1.ini"), "[Display]\r\n");
  EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"CT.dat", "gm_1.ini"}));
  // After the pair, a file is replaced at once again.
  ASSERT_TRUE(ReplaceFile(dir / "CT.dat", "x", 1));
  EXPECT_EQ(ReadFile(dir / "CT.dat"), "x");
}

TEST(WriteTogether, NothingChangesWithoutACommitOrWhenOneCannotBePutInPlace) {
  TempFolder dir;
  WriteFile(dir / "CT.dat", "earlier image");
  {
    WriteTogether pair;
    ASSERT_TRUE(ReplaceFile(dir / "CT.dat", "image", 5));
  }  // a run that failed before its commit
  EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"CT.dat"}));
  EXPECT_EQ(ReadFile(dir / "CT.dat"), "earlier image");

  std::filesystem::create_directory(dir / "gm_1.ini");
  WriteTogether pair;
  ASSERT_TRUE(ReplaceFile(dir / "CT.dat", "image", 5));
  ASSERT_TRUE(ReplaceTextFile(dir / "gm_1.ini", "text\n"));  // beside the folder
  std::string failed;
  EXPECT_FALSE(pair.Commit(&failed));
  EXPECT_EQ(failed, dir / "gm_1.ini");
  EXPECT_EQ(ReadFile(dir / "CT.dat"), "earlier image");
  EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"CT.dat", "gm_1.ini"}));
}

TEST(WriteTogether, ARenameThatFailsPutsTheEarlierTargetsBack) {
  // The second file's rename fails after the first has replaced its
  // target (its staged file is gone, as a rename may fail on a full or
  // removed medium): the first target gets its earlier bytes back, or goes
  // when there was none before.
  for (const bool earlier : {true, false}) {
    TempFolder dir;
    if (earlier) WriteFile(dir / "CT.dat", "earlier image");
    WriteTogether pair;
    ASSERT_TRUE(ReplaceFile(dir / "CT.dat", "image", 5));
    ASSERT_TRUE(ReplaceTextFile(dir / "gm_1.ini", "text\n"));
    for (const std::string& name : EntriesOf(dir.path())) {
      if (name.rfind("gm_1.ini.", 0) == 0) std::filesystem::remove(dir / name);
    }
    std::string failed;
    const FileResult committed = pair.Commit(&failed);
    EXPECT_FALSE(committed);
    // The rename's reason, not lost to the writes that put the targets back.
    EXPECT_FALSE(committed.reason.empty());
    EXPECT_EQ(failed, dir / "gm_1.ini");
    if (earlier) {
      EXPECT_EQ(ReadFile(dir / "CT.dat"), "earlier image");
      EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"CT.dat"}));
    } else {
      EXPECT_EQ(EntriesOf(dir.path()), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace lutorix
