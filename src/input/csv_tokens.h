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

#include <string>
#include <vector>

namespace lutorix {

struct CsvToken {
  std::string text;
  int line;  // the line of the file the token lies on, from 1
};

// The tokens of a file's bytes.
std::vector<CsvToken> TokeniseCsv(const std::string& bytes);

// Reads the file at `path` (as bytes, so it reads the same on every platform)
// and tokenises it. False when the file cannot be read.
bool ReadCsvTokens(const std::string& path, std::vector<CsvToken>* tokens);

}  // namespace lutorix
