// The parsed profile file behind the POSIX profile-string functions: its
// lines are views of text it keeps, and its lookups go through an index.
#include "platform/profile_string_document.h"

#include <gtest/gtest.h>

#include <string>

namespace lutorix {
namespace profile {
namespace {

std::string ValueOf(const IniFileContent& document, const char* section, const char* key) {
  const IniFileLine* line = document.FindLine(section, key);
  return line ? std::string(line->value) : "(none)";
}

// A copy keeps the text its lines refer to after the parsed original and the
// bytes it came from are gone, and edits it without touching the original.
TEST(IniFileContent, CopyOutlivesTheParsedOriginal) {
  IniFileContent copy;
  {
    std::string bytes = "[A]\r\nKey = v1\r\n";
    const IniFileContent original = IniFileContent::Parse(bytes);
    bytes.assign(bytes.size(), 'x');
    copy = original;
    EXPECT_TRUE(copy.SetValue("A", "key", "v2"));
    EXPECT_EQ(ValueOf(original, "A", "Key"), "v1");
  }
  EXPECT_TRUE(copy.SetValue("B", " New", "  x"));
  EXPECT_EQ(ValueOf(copy, " a ", "KEY"), "v2");
  EXPECT_EQ(copy.Serialize(), "[A]\r\nKey=v2\r\n[B]\r\nNew=x\r\n");
}

// Many lines, names differing only late or in letter case: each is found,
// and of equal names (letter case aside) the first.
TEST(IniFileContent, FindsEveryLineAndTheFirstOfEqualNames) {
  std::string text = "[GammaRamp_sRGB (Default)]\r\n";
  for (int n = 0; n < 1000; ++n)
    text += "Green[" + std::to_string(n) + "]=" + std::to_string(n) + "\r\n";
  text += "GREEN[5]=second\r\n[gammaramp_srgb (default)]\r\nGreen[5]=other section\r\n";
  const IniFileContent document = IniFileContent::Parse(text);
  for (int n = 0; n < 1000; ++n) {
    const std::string key = "green[" + std::to_string(n) + "]";
    ASSERT_EQ(ValueOf(document, "GammaRamp_sRGB (Default)", key.c_str()), std::to_string(n));
  }
  EXPECT_EQ(ValueOf(document, "GAMMARAMP_SRGB (DEFAULT)", "Green[5]"), "5");
  EXPECT_EQ(ValueOf(document, "GammaRamp_sRGB (Default)", "Green[1000]"), "(none)");
  EXPECT_EQ(ValueOf(document, "GammaRamp_sRGB", "Green[5]"), "(none)");
}

}  // namespace
}  // namespace profile
}  // namespace lutorix
