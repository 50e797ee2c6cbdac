#include "ini/ini_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lutorix {
namespace {

// What --info sees of a file is what the program's INI reader sees: the same
// line ends, blanks and section headers.
TEST(IniDocument, ReadsLinesAsTheProgramsReaderDoes) {
  const struct {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    const char* value;  // null: the key is not found
    int line;
  } cases[] = {
      {"CR LF", "[A]\r\nk=v\r\n", "A", "k", "v", 2},
      {"LF", "[A]\nk=v\n", "A", "k", "v", 2},
      {"CR alone", "[A]\rx=1\rk=v", "A", "k", "v", 3},
      {"blank lines counted", "\r\n[A]\r\n\r\n\n\rk=v", "A", "k", "v", 6},
      {"byte-order mark", "\xEF\xBB\xBF[A]\r\nk=v\r\n", "A", "k", "v", 2},
      {"blanks around names and values", " [ A ] \r\n\t k \t=\t v w \v\f\x1a\r\n", "A", "k", "v w",
       2},
      {"header up to the last ]", "[a]b] junk\r\nk=v\r\n", "a]b", "k", "v", 2},
      {"unclosed header is a line", "[A]\r\n[B\r\nk=v\r\n", "A", "k", "v", 3},
      {"value after the first =", "[A]\r\nk = a=b\r\n", "A", "k", "a=b", 2},
      {"quotes removed", "[A]\r\nk= \"q \" \r\n", "A", "k", "q ", 2},
      {"comment", "[A]\r\n;k=v\r\n", "A", "k", nullptr, 0},
      {"first of two keys", "[A]\r\nK=1\r\nk=2\r\n", "A", "k", "1", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IniDocument ini(c.text);
    const IniSection* section = ini.Find(c.section);
    ASSERT_NE(section, nullptr);
    const IniEntry* entry = IniDocument::FindKey(*section, c.key);
    if (c.value == nullptr) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, c.value);
    EXPECT_EQ(entry->line, c.line);
  }
}

}  // namespace
}  // namespace lutorix
