#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

TEST(FileIdentity, OneFileHowEverItsPathIsSpelled) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "ov");
  WriteFile(dir / "ov/panel.csv", "a");
  WriteFile(dir / "ov/other.csv", "a");
  FileIdentity panel, other;
  ASSERT_TRUE(IdentityOf(dir / "ov/panel.csv", &panel));
  ASSERT_TRUE(IdentityOf(dir / "ov/other.csv", &other));
  EXPECT_FALSE(panel == other);  // the same bytes, another file
  for (const std::string& spelling :
       {dir / "ov/./panel.csv", dir / "ov/../ov/panel.csv", dir / "./ov//panel.csv"}) {
    FileIdentity same;
    ASSERT_TRUE(IdentityOf(spelling, &same)) << spelling;
    EXPECT_TRUE(same == panel) << spelling;
  }
  std::error_code error;
  std::filesystem::create_hard_link(dir / "ov/panel.csv", dir / "ov/second.csv", error);
  if (!error) {
    FileIdentity second;
    ASSERT_TRUE(IdentityOf(dir / "ov/second.csv", &second));
    EXPECT_TRUE(second == panel);
  }
  FileIdentity none;
  EXPECT_FALSE(IdentityOf(dir / "ov/missing.csv", &none));
  EXPECT_FALSE(IdentityOf("", &none));
  EXPECT_TRUE(IdentityOf(dir / "ov", &none));  // a folder has one too
}

}  // namespace
}  // namespace lutorix
