#include "ini/ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::ReadFile;
using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

TEST(OpenProfileIniTest, RecognisesTheNamesAnywhereInThePath) {
  const struct {
    const char* path;
    bool recognised;
  } cases[] = {
      {"C:\\cal\\gm_1.ini", true}, {"C:\\cal\\GM_1.INI", false}, {"C:\\cal\\panel.ini", false},
      {"C:\\gm_1.ini.bak", true},  {"/cal/gm.ini", true},        {"gm_6.ini", true},
      {"gm_7.ini", false},         {"colorlists.ini", true},     {"Colorlists.ini", false},
      {"xgm_2.ini", true},         {"gm_1.ini/panel.txt", true}, {"", false},
  };
  for (const auto& c : cases) {
    const auto ini = OpenProfileIni(c.path);
    EXPECT_EQ(ini != nullptr, c.recognised) << c.path;
    if (ini) {
      EXPECT_EQ(ini->m_path, c.path);
    }
  }
}

class IniFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<CIniFile> Open(const std::string& content) {
    WriteFile(path_, content);
    return OpenProfileIni(path_);
  }
  TempFolder folder_;
  const std::string path_ = folder_ / "gm_1.ini";
};

TEST_F(IniFileTest, GetBoolLooksForTrueAnywhere) {
  const auto ini = Open("[B]\r\na=true\r\nb=untrue\r\nc=istrue\r\nd=TRUE\r\ne=1\r\nf=yes\r\n");
  for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(ini->GetBool("B", key, false)) << key;
  for (const char* key : {"d", "e", "f"}) EXPECT_FALSE(ini->GetBool("B", key, true)) << key;
  EXPECT_TRUE(ini->GetBool("B", "missing", true));
  EXPECT_FALSE(ini->GetBool("B", "missing", false));
}

TEST_F(IniFileTest, GetSectionGivesValuesWithoutHashLines) {
  const auto ini = Open(
      "[ColorProfileTypes]\r\nType[0]=sRGB (Default)\r\n#Type[1]=old\r\na=b=c\r\n"
      ";comment\r\nType[2]= sRGB Cool\r\nnoequals\r\n\r\n[Other]\r\nx=1\r\n");
  std::vector<std::string> values = {"kept"};
  ini->GetSection("ColorProfileTypes", values);
  EXPECT_EQ(values,
            (std::vector<std::string>{"kept", "sRGB (Default)", "c", "sRGB Cool", "noequals"}));
  std::vector<std::string> none;
  ini->GetSection("Missing", none);
  EXPECT_TRUE(none.empty());
}

TEST_F(IniFileTest, GetSectionNames) {
  const auto ini = Open("top=1\r\n[A]\r\n[B]\r\nk=1\r\n[a]\r\n");
  std::vector<std::string> names = {"kept"};
  ini->GetSectionNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "A", "B", "a"}));
}

TEST_F(IniFileTest, GetString) {
  const auto ini = Open("[S]\r\nk= value \r\nlong=" + std::string(300, 'x') + "\r\n");
  std::string value = "default";
  EXPECT_STREQ(ini->GetString("S", "missing", value), "default");
  EXPECT_EQ(value, "default");
  EXPECT_STREQ(ini->GetString("S", "k", value), "value");
  EXPECT_EQ(value, "value");
  value.clear();
  ini->GetString("S", "long", value);
  EXPECT_EQ(value, std::string(254, 'x'));
  value.clear();
  EXPECT_STREQ(ini->GetString("S", "missing", value), "");
}

TEST_F(IniFileTest, GetNumbers) {
  const auto ini = Open("[N]\r\ni=0x10\r\nj=-3\r\nf=0.5\r\ng=abc\r\nh=2.5e2x\r\n");
  EXPECT_EQ(ini->GetInt("N", "i", 7), 16u);
  EXPECT_EQ(ini->GetInt("N", "j", 7), static_cast<unsigned>(-3));
  EXPECT_EQ(ini->GetInt("N", "missing", 7), 7u);
  EXPECT_EQ(ini->GetFloat("N", "f", 9.0f), 0.5f);
  EXPECT_EQ(ini->GetFloat("N", "h", 9.0f), 250.0f);
  EXPECT_EQ(ini->GetFloat("N", "g", 9.0f), 9.0f);
  // A missing key reads the default as text: six significant digits.
  EXPECT_EQ(ini->GetFloat("N", "missing", 0.1234567f), 0.123457f);
}

TEST_F(IniFileTest, WritesAreReadBack) {
  const auto ini = OpenProfileIni(path_);
  EXPECT_TRUE(ini->WriteInt("S", "i", -5));
  EXPECT_TRUE(ini->WriteFloat("S", "f", 1234567.0f));
  EXPECT_TRUE(ini->WriteBool("S", "b", true));
  EXPECT_TRUE(ini->WriteString("S", "s", "text"));
  EXPECT_EQ(ReadFile(path_), "[S]\r\ni=-5\r\nf=1.23457e+06\r\nb=true\r\ns=text\r\n");
  EXPECT_EQ(ini->GetInt("S", "i", 0), static_cast<unsigned>(-5));
  EXPECT_EQ(ini->GetFloat("S", "f", 0.0f), 1234570.0f);
  EXPECT_TRUE(ini->GetBool("S", "b", false));
  EXPECT_TRUE(ini->WriteBool("S", "b", false));
  EXPECT_FALSE(ini->GetBool("S", "b", true));
}

TEST_F(IniFileTest, WriteSectionKeepsLinesAfterAnEmptyOne) {
  const auto ini = Open("[S]\r\nold=1\r\n[T]\r\nx=1\r\n");
  EXPECT_TRUE(ini->WriteSection("S", {"a=1", "", "b=2", "noequals"}));
  EXPECT_EQ(ReadFile(path_), "[S]\r\na=1\r\nb=2\r\n[T]\r\nx=1\r\n");
  EXPECT_TRUE(ini->WriteSection("T", {}));
  EXPECT_EQ(ReadFile(path_), "[S]\r\na=1\r\nb=2\r\n[T]\r\n");
}

TEST_F(IniFileTest, SettersFailWithoutFolder) {
  const auto ini = OpenProfileIni(JoinPath(folder_ / "missing", "gm_1.ini"));
  EXPECT_FALSE(ini->WriteInt("S", "i", 1));
  EXPECT_FALSE(ini->WriteString("S", "s", "x"));
  EXPECT_FALSE(ini->WriteSection("S", {"a=1"}));
  std::string value = "d";
  EXPECT_STREQ(ini->GetString("S", "s", value), "d");
}

TEST_F(IniFileTest, FileExistsAsksAboutItsArgument) {
  const auto ini = Open("");
  EXPECT_TRUE(ini->FileExists(path_));
  EXPECT_TRUE(ini->FileExists(folder_.path()));
  EXPECT_FALSE(ini->FileExists(folder_ / "missing.ini"));
}

}  // namespace
}  // namespace lutorix
