#include "platform/paths.h"

#include <gtest/gtest.h>

namespace lutorix {
namespace {

TEST(Paths, FolderIsTextBeforeLastSeparator) {
  EXPECT_EQ(FolderOf("/data/m/panel.csv"), "/data/m");
  EXPECT_EQ(FolderOf("m/panel.csv"), "m");
  EXPECT_EQ(FolderOf("panel.csv"), "");  // the working folder
  EXPECT_EQ(FolderOf("/panel.csv"), "");
}

TEST(Paths, CompanionFilesJoinWithPlatformSeparator) {
  const std::string sep(1, kPathSeparator);
  EXPECT_EQ(CompanionPath("/data/m/panel.csv", "lxCorrections.csv"),
            "/data/m" + sep + "lxCorrections.csv");
  // No separator: the companion lies in the working folder.
  EXPECT_EQ(CompanionPath("panel.csv", "lxCorrections.csv"), "lxCorrections.csv");
  // A file at the root keeps the root.
  EXPECT_EQ(CompanionPath("/panel.csv", "CT.dat"), "/CT.dat");
  EXPECT_EQ(JoinPath("", "gm_1.ini"), "gm_1.ini");
  EXPECT_EQ(JoinPath("out", "gm_1.ini"), "out" + sep + "gm_1.ini");
}

// A folder typed with a separator at its end, or a doubled one before the
// name, gives one separator; a leading run (the root) is kept whole.
TEST(Paths, NoDoubledSeparators) {
  const std::string sep(1, kPathSeparator);
  EXPECT_EQ(JoinPath("out/", "gm_1.ini"), "out/gm_1.ini");
  EXPECT_EQ(JoinPath("/", "gm_1.ini"), "/gm_1.ini");
  EXPECT_EQ(CompanionPath("out//result", "CT.dat"), "out" + sep + "CT.dat");
  EXPECT_EQ(CompanionPath("a/b///result", "CT.dat"), "a/b" + sep + "CT.dat");
  EXPECT_EQ(CompanionPath("//result", "CT.dat"), "//CT.dat");
  EXPECT_EQ(CompanionPath("out/", "CT.dat"), "out" + sep + "CT.dat");
}

#ifdef _WIN32
TEST(Paths, WindowsAcceptsBothSeparators) {
  EXPECT_EQ(FolderOf("C:\\m\\panel.csv"), "C:\\m");
  EXPECT_EQ(FolderOf("C:/m/panel.csv"), "C:/m");
  EXPECT_EQ(FolderOf("C:\\m/sub\\x.dat"), "C:\\m/sub");
  EXPECT_EQ(CompanionPath("C:/out/result", "CT.dat"), "C:/out\\CT.dat");
}
#else
TEST(Paths, BackslashIsAnOrdinaryCharacterOnPosix) {
  EXPECT_EQ(FolderOf("C:\\m\\panel.csv"), "");
  EXPECT_EQ(CompanionPath("a\\b", "CT.dat"), "CT.dat");
}
#endif

TEST(Paths, ContainsIsCaseSensitiveAnywhere) {
  EXPECT_TRUE(Contains("/x/gm_1.ini.bak", ".ini"));
  EXPECT_FALSE(Contains("/x/GM_1.INI", ".ini"));
  EXPECT_TRUE(Contains("/my.data/folder", ".dat"));
}

}  // namespace
}  // namespace lutorix
