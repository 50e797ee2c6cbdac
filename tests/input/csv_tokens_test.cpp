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

const CsvReadFaults kFaults{
    "unread", [](int line) { return "line " + std::to_string(line) + " too long"; }, "beyond"};

// Every token of a file through ReadCsvLines; false when it fails.
bool ReadAllLines(Failure& failure, const std::string& path, std::vector<CsvToken>* tokens) {
  tokens->clear();
  return ReadCsvLines(failure, path, std::size_t(1) << 20, kFaults,
                      [tokens](std::vector<CsvToken>& own) {
                        tokens->insert(tokens->end(), own.begin(), own.end());
                        return true;
                      });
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
    Failure failure;
    ASSERT_TRUE(ReadAllLines(failure, path, &tokens));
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
  Failure failure;
  const auto firstTwo = [&seen](std::vector<CsvToken>& tokens) {
    seen.push_back(tokens.front().text + "@" + std::to_string(tokens.front().line));
    return seen.size() < 2;
  };
  EXPECT_TRUE(ReadCsvLines(failure, path, 100, kFaults, firstTwo));
  EXPECT_EQ(seen, (std::vector<std::string>{"1@1", "3@3"}));
}

TEST(CsvTokens, RefusesWhatNoCsvFileHolds) {
  lutorix_test::TempFolder folder;
  const std::string path = folder / "t.csv";
  std::vector<CsvToken> tokens;
  Failure failure;
  // A line as long as a line may be, with its CR LF, reads.
  lutorix_test::WriteFile(path, "1\n" + std::string(kMaxCsvLineLength, ',') + "\r\n");
  EXPECT_TRUE(ReadAllLines(failure, path, &tokens));
  lutorix_test::WriteFile(path, "1\n" + std::string(kMaxCsvLineLength + 1, ','));
  EXPECT_FALSE(ReadAllLines(failure, path, &tokens));
  EXPECT_EQ(failure.what, "line 2 too long");
  EXPECT_EQ(failure.subject, path);
  // Lines that end beyond the bytes allowed (blank lines first).
  lutorix_test::WriteFile(path, std::string((1 << 20) - 3, '\n') + "1,2\n");
  EXPECT_FALSE(ReadAllLines(failure, path, &tokens));
  EXPECT_EQ(failure.what, "beyond");
  // No file, or a folder: the reader's words and the system's reason.
  for (const std::string& unread : {folder / "missing.csv", folder.path()}) {
    failure = Failure{};
    EXPECT_FALSE(ReadAllLines(failure, unread, &tokens));
    EXPECT_EQ(failure.what.rfind("unread (", 0), 0u) << failure.what;
    EXPECT_EQ(failure.subject, unread);
  }
}

}  // namespace
}  // namespace lutorix
