// The field splitter shared by the measurement file and the corrections file.
// Fields are read from comma to comma across line ends, the way a stream read
// up to each comma sees them: the last field of one line and the first of the
// next arrive as one piece with a line break inside, and that piece is cut at
// its line breaks with the empty parts dropped. So a blank line, or an empty
// field at the start or end of a line, leaves no token, while an empty field
// inside a line ("a,,b"), or at the start of the file's first line (",a"),
// does. A file ending in a comma gives no final empty token and an empty
// file gives none at all. CR LF and LF are both line breaks; a CR on its own
// is field text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"

namespace lutorix {

struct CsvToken {
  std::string text;
  int line;  // the line of the file the token lies on, from 1
};

// The tokens of line `number` (from 1) of a file, given without its line
// break (a CR before the LF is part of the line break).
std::vector<CsvToken> TokeniseCsvLine(std::string_view line, int number);

// The tokens of a file's bytes: those of its lines in order.
std::vector<CsvToken> TokeniseCsv(const std::string& bytes);

// The longest line the CSV readers take. A measurement line holds six short
// fields and a corrections line 16 numbers, some 100 bytes; even a whole
// measurement file whose lines end in CR alone, one line to the readers, is
// shorter. A longer line is no measurement, and its tokens would take memory
// many times its size.
constexpr std::size_t kMaxCsvLineLength = 16 * 1024;

// What a reader of a CSV file says of it when ReadCsvLines stops short, in
// the reader's own words.
struct CsvReadFaults {
  std::string unread;                             // followed by the system's reason
  std::function<std::string(int line)> longLine;  // longer than kMaxCsvLineLength
  std::string beyondLength;  // the lines visited do not end within the bytes allowed
};

// Reads the file at `path` from its start, a line at a time, and calls
// `visit` with the tokens of each line that has any, as TokeniseCsv gives
// them for the whole file, until `visit` returns false or the file ends. The
// file is read no further than that, so it may be of any size. False, with
// the fault of `faults` recorded against `path`, when the file cannot be
// read (with the system's reason), or a line to be visited is longer than
// kMaxCsvLineLength or ends beyond `maxBytes` bytes of the file.
[[nodiscard]] bool ReadCsvLines(Failure& failure, const std::string& path, std::size_t maxBytes,
                                const CsvReadFaults& faults,
                                const std::function<bool(std::vector<CsvToken>& tokens)>& visit);

// The most of a file the measurement reader reads before its lines are
// complete: a measurement file's 61 lines take some 2 KB; nothing is that
// long but a file that holds no measurements.
constexpr std::size_t kMaxCsvLeadingBytes = std::size_t(16) << 20;

// The largest corrections file the readers take: it is some 1 KB.
constexpr std::size_t kMaxCsvFileSize = 1 << 20;

}  // namespace lutorix
