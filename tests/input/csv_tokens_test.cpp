#include "input/csv_tokens.h"

#include <gtest/gtest.h>

#include <random>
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

// Every token of a file through ReadCsvLines; false when it fails.
bool ReadAllLines(const std::string& path, std::vector<CsvToken>* tokens, CsvReadLimit* limit,
                  int* line) {
  tokens->clear();
  return static_cast<bool>(ReadCsvLines(
      path, std::size_t(1) << 20,
      [tokens](std::vector<CsvToken>& own) {
        tokens->insert(tokens->end(), own.begin(), own.end());
        return true;
      },
      limit, line));
}

// Read line by line from a file, the tokens are those of the whole text:
// random texts of commas, line ends and field characters, seeded.
TEST(CsvTokens, LineByLineGivesTheTokensOfTheWholeFile) {
  lutorix_test::TempFolder folder;
  const std::string path = folder / "t.csv";
  std::mt19937 random(29);
  const char alphabet[] = {',', '\n', '\r', 'a', '7', ' '};
  for (int i = 0; i < 300; ++i) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    SCOPED_TRACE(::testing::PrintToString(text));
    lutorix_test::WriteFile(path, text);
    std::vector<CsvToken> tokens;
    CsvReadLimit limit;
    int line = 0;
    ASSERT_TRUE(ReadAllLines(path, &tokens, &limit, &line));
    const std::vector<CsvToken> whole = TokeniseCsv(text);
    ASSERT_EQ(Texts(tokens), Texts(whole));
    for (std::size_t t = 0; t < tokens.size(); ++t) EXPECT_EQ(tokens[t].line, whole[t].line);
  }
}

TEST(CsvTokens, ReadsLinesOnlyAsFarAsWanted) {
  lutorix_test::TempFolder folder;
  const std::string path = folder / "t.csv";
  // The first two lines, then one too long, which is never reached.
  lutorix_test::WriteFile(path, "1,2\r\n\r\n3,4\r\n" + std::string(kMaxCsvLineLength + 1, '5'));
  std::vector<std::string> seen;
  CsvReadLimit limit;
  int line = 0;
  const auto firstTwo = [&seen](std::vector<CsvToken>& tokens) {
    seen.push_back(tokens.front().text + "@" + std::to_string(tokens.front().line));
    return seen.size() < 2;
  };
  EXPECT_TRUE(ReadCsvLines(path, 100, firstTwo, &limit, &line));
  EXPECT_EQ(seen, (std::vector<std::string>{"1@1", "3@3"}));
}

TEST(CsvTokens, RefusesWhatNoCsvFileHolds) {
  lutorix_test::TempFolder folder;
  const std::string path = folder / "t.csv";
  std::vector<CsvToken> tokens;
  CsvReadLimit limit;
  int line = 0;
  // A line as long as a line may be, with its CR LF, reads.
  lutorix_test::WriteFile(path, "1\n" + std::string(kMaxCsvLineLength, ',') + "\r\n");
  EXPECT_TRUE(ReadAllLines(path, &tokens, &limit, &line));
  lutorix_test::WriteFile(path, "1\n" + std::string(kMaxCsvLineLength + 1, ','));
  EXPECT_FALSE(ReadAllLines(path, &tokens, &limit, &line));
  EXPECT_EQ(limit, CsvReadLimit::kLineTooLong);
  EXPECT_EQ(line, 2);
  // Lines that end beyond the bytes allowed (blank lines first).
  lutorix_test::WriteFile(path, std::string((1 << 20) - 3, '\n') + "1,2\n");
  EXPECT_FALSE(ReadAllLines(path, &tokens, &limit, &line));
  EXPECT_EQ(limit, CsvReadLimit::kBeyondLength);
  // No file, or a folder.
  EXPECT_FALSE(ReadAllLines(folder / "missing.csv", &tokens, &limit, &line));
  EXPECT_EQ(limit, CsvReadLimit::kNone);
  EXPECT_FALSE(ReadAllLines(folder.path(), &tokens, &limit, &line));
  EXPECT_EQ(limit, CsvReadLimit::kNone);
}

}  // namespace
}  // namespace lutorix
