#include "input/csv_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace lutorix {
namespace {

std::vector<std::string> Texts(const std::vector<CsvToken>& tokens) {
  std::vector<std::string> texts;
  for (const CsvToken& token : tokens) texts.push_back(token.text);
  return texts;
}

TEST(CsvTokens, SplitsAtCommasAndLineBreaks) {
  const struct {
    const char* bytes;
    std::vector<std::string> tokens;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {"a,b,", {"a", "b"}},      // no empty token after a final comma
      {"a,,b", {"a", "", "b"}},  // an empty field inside a line stays
      {",a", {"", "a"}},         // so does the very first field
      {"a,b\nc,d\n", {"a", "b", "c", "d"}},
      {"a,b\r\nc,d\r\n", {"a", "b", "c", "d"}},
      {"a,b\nc,d", {"a", "b", "c", "d"}},
      {"a,b\n\n\r\nc,d", {"a", "b", "c", "d"}},  // blank lines leave nothing
      {"a,\nb", {"a", "b"}},                     // empty field at a line end
      {"a\n,b", {"a", "b"}},                     // empty field at a line start
      {"\na", {"a"}},
      {" a , b \n", {" a ", " b "}},  // fields are not trimmed
      {"a\rb,c\r", {"a\rb", "c\r"}},  // a CR on its own is text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Texts(TokeniseCsv(c.bytes)), c.tokens);
  }
}

TEST(CsvTokens, NumbersTheLinesOfTheFile) {
  const std::vector<CsvToken> tokens = TokeniseCsv("a,b\r\n\r\nc\n,d,\ne");
  ASSERT_EQ(tokens.size(), 5u);
  const int lines[] = {1, 1, 3, 4, 5};
  for (std::size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].line, lines[i]) << i;
}

TEST(CsvTokens, ReadsAFileAsBytes) {
  lutorix_test::TempFolder folder;
  const std::string path = folder / "t.csv";
  lutorix_test::WriteFile(path, "1,2\r\n3,4\r\n");
  std::vector<CsvToken> tokens{{"stale", 9}};
  ASSERT_TRUE(ReadCsvTokens(path, &tokens));
  EXPECT_EQ(Texts(tokens), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_FALSE(ReadCsvTokens(folder / "missing.csv", &tokens));
  EXPECT_FALSE(ReadCsvTokens(folder.path(), &tokens));  // a folder is no file
}

}  // namespace
}  // namespace lutorix
