#include "input/csv_tokens.h"

#include "platform/file_io.h"

namespace lutorix {

// A line's fields, split at its commas. A field read across the line break
// before it (the first, on any line but the file's first one that holds a
// comma) or after it (the last) is left out when it is empty: it is an empty
// part of a piece cut at a line break. A field of a line without a comma is
// both.
std::vector<CsvToken> TokeniseCsvLine(std::string_view line, int number) {
  std::vector<CsvToken> tokens;
  std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    if (!line.empty()) tokens.push_back({std::string(line), number});
    return tokens;
  }
  if (comma > 0 || number == 1) tokens.push_back({std::string(line.substr(0, comma)), number});
  for (std::size_t begin = comma + 1;; begin = comma + 1) {
    comma = line.find(',', begin);
    if (comma == std::string_view::npos) {
      if (begin < line.size()) tokens.push_back({std::string(line.substr(begin)), number});
      return tokens;
    }
    tokens.push_back({std::string(line.substr(begin, comma - begin)), number});
  }
}

namespace {

// The line that ends at a line feed, without its CR LF or LF.
std::string_view WithoutLineBreak(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::vector<CsvToken> TokeniseCsv(const std::string& bytes) {
  std::vector<CsvToken> tokens;
  const std::string_view text = bytes;
  int number = 1;
  for (std::size_t begin = 0; begin < text.size(); ++number) {
    const std::size_t lf = text.find('\n', begin);
    // A last line without a line break keeps a CR at its end.
    const std::string_view line = lf == std::string_view::npos
                                      ? text.substr(begin)
                                      : WithoutLineBreak(text.substr(begin, lf - begin));
    std::vector<CsvToken> own = TokeniseCsvLine(line, number);
    tokens.insert(tokens.end(), own.begin(), own.end());
    begin = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  return tokens;
}

bool ReadCsvLines(Failure& failure, const std::string& path, std::size_t maxBytes,
                  const CsvReadFaults& faults,
                  const std::function<bool(std::vector<CsvToken>& tokens)>& visit) {
  std::string pending;  // the line read so far
  std::size_t consumed = 0;
  int number = 1;
  bool more = true;  // the visitor wants further lines
  bool cut = false;  // a line is too long or ends too far in
  const auto stop = [&](const std::string& fault) {
    cut = true;
    return failure.Set(fault, path);
  };
  const auto tooLong = [&] { return stop(faults.longLine(number)); };
  // Hands a whole line to the visitor; false when reading is to stop.
  const auto take = [&](std::string_view whole) {
    if (whole.size() > kMaxCsvLineLength) return tooLong();
    std::vector<CsvToken> tokens = TokeniseCsvLine(whole, number++);
    if (!tokens.empty()) more = visit(tokens);
    return more;
  };
  const FileResult read = ReadFileInPieces(path, [&](const char* data, std::size_t size) {
    for (std::string_view piece(data, size); !piece.empty();) {
      const std::size_t lf = piece.find('\n');
      const std::size_t part = lf == std::string_view::npos ? piece.size() : lf + 1;
      consumed += part;
      if (consumed > maxBytes) return stop(faults.beyondLength);
      // Longer by more than its CR LF: too long, whatever follows.
      if (pending.size() + part > kMaxCsvLineLength + 2) return tooLong();
      pending.append(piece.substr(0, part));
      piece.remove_prefix(part);
      if (lf == std::string_view::npos) break;
      pending.pop_back();  // the LF
      if (!take(WithoutLineBreak(pending))) return false;
      pending.clear();
    }
    return true;
  });
  if (cut) return false;
  if (!read) return failure.Set(read.With(faults.unread), path);
  // A last line without a line break (it keeps a CR at its end).
  if (more && !pending.empty()) take(pending);
  return !cut;
}

}  // namespace lutorix
