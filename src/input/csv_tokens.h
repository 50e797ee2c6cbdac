// The field splitter shared by the measurement file and the corrections file.
// Fields are read from comma to comma across line ends, the way a stream read
// up to each comma sees them: the last field of one line and the first of the
// next arrive as one piece with a line break inside, and that piece is cut at
// its line breaks with the empty parts dropped. So a blank line, or an empty
// field at the start or end of a line, leaves no token, while an empty field
// inside a line ("a,,b") does. A file ending in a comma gives no final empty
// token and an empty file gives none at all. CR LF and LF are both line
// breaks; a CR on its own is field text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lutorix {

struct CsvToken {
  std::string text;
  int line;  // the line of the file the token lies on, from 1
};

// The tokens of a file's bytes.
std::vector<CsvToken> TokeniseCsv(const std::string& bytes);

// The largest file the CSV readers take. A measurement file is some 2 KB and
// a corrections file 1 KB; a file hundreds of times that size is neither, and
// its tokens would take memory many times its size.
constexpr std::size_t kMaxCsvFileSize = 1 << 20;

// Reads the file at `path` (as bytes, so it reads the same on every platform)
// and tokenises it. False when the file cannot be read, or is larger than
// kMaxCsvFileSize (then `tooLarge`, when given, is set).
bool ReadCsvTokens(const std::string& path, std::vector<CsvToken>* tokens,
                   bool* tooLarge = nullptr);

// The most of a file ReadCsvLeadingLines reads before its lines are complete:
// a measurement file's 61 lines take some 2 KB; nothing is that long but a
// file that holds no measurements.
constexpr std::size_t kMaxCsvLeadingBytes = std::size_t(16) << 20;

// Reads the file at `path` only as far as its first `lineCount` lines that
// hold tokens (and the line break ending the last) and tokenises what was
// read: the tokens of those lines are what TokeniseCsv gives for the whole
// file, and any tokens after them are to be ignored. The file may be of any
// size. False when the file cannot be read, or when those lines do not end
// within kMaxCsvLeadingBytes (then `tooLong`, when given, is set).
bool ReadCsvLeadingLines(const std::string& path, std::size_t lineCount,
                         std::vector<CsvToken>* tokens, bool* tooLong = nullptr);

}  // namespace lutorix
