// The program's own profile-string implementation: what only it does (the
// Windows functions keep no file for a caller).
#include <gtest/gtest.h>

#include <string>

#include "platform/profile_string.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

std::string ReadValue(const std::string& path) {
  char buffer[64];
  profile::GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, path.c_str());
  return buffer;
}

TEST(ProfileStringPosixTest, HeldFileIsReadInOneVersion) {
  TempFolder folder;
  const std::string path = folder / "held.ini";
  const std::string other = folder / "other.ini";
  WriteFile(path, "[S]\r\nk=1\r\n");
  WriteFile(other, "[S]\r\nk=other\r\n");
  {
    const profile::HeldIniFile held(path);
    WriteFile(path, "[S]\r\nk=2\r\nj=0\r\n");
    EXPECT_EQ(ReadValue(path), "1");
    // Other files are read as they are; the held one stays as it was.
    EXPECT_EQ(ReadValue(other), "other");
    WriteFile(other, "[S]\r\nk=changed\r\n");
    EXPECT_EQ(ReadValue(other), "changed");
    EXPECT_EQ(ReadValue(path), "1");
    // A write starts from the file as it is now.
    EXPECT_TRUE(profile::WritePrivateProfileStringA("S", "j", "9", path.c_str()));
    EXPECT_EQ(ReadValue(path), "2");
    WriteFile(path, "[S]\r\nk=3\r\n");
    EXPECT_EQ(ReadValue(path), "2");
  }
  EXPECT_EQ(ReadValue(path), "3");
}

}  // namespace
}  // namespace lutorix
