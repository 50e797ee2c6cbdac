#include "input/csv_tokens.h"

#include <cstdint>

#include "platform/file_io.h"

namespace lutorix {

namespace {

// The bytes with every CR that ends a line removed, as a text-mode read on
// Windows delivers them.
std::string DropCrBeforeLf(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

// Appends one piece read up to a comma. `line` is the line the piece starts
// on and is advanced past the piece's line breaks.
void AddPiece(const std::string& piece, int* line, std::vector<CsvToken>* tokens) {
  if (piece.find('\n') == std::string::npos) {
    tokens->push_back({piece, *line});
    return;
  }
  std::size_t begin = 0;
  for (;;) {
    const std::size_t lf = piece.find('\n', begin);
    const std::size_t end = lf == std::string::npos ? piece.size() : lf;
    if (end > begin) tokens->push_back({piece.substr(begin, end - begin), *line});
    if (lf == std::string::npos) return;
    ++*line;
    begin = lf + 1;
  }
}

}  // namespace

std::vector<CsvToken> TokeniseCsv(const std::string& bytes) {
  const std::string text = DropCrBeforeLf(bytes);
  std::vector<CsvToken> tokens;
  int line = 1;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = text.find(',', begin);
    if (comma == std::string::npos) {
      // The last read stops at the end of the file: it yields a piece only
      // when it took at least one character.
      if (begin < text.size()) AddPiece(text.substr(begin), &line, &tokens);
      return tokens;
    }
    AddPiece(text.substr(begin, comma - begin), &line, &tokens);
    begin = comma + 1;
  }
}

bool ReadCsvTokens(const std::string& path, std::vector<CsvToken>* tokens, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  // One byte more than the limit tells a file over it apart, without reading
  // a huge file whole.
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, kMaxCsvFileSize + 1, &bytes)) return false;
  if (bytes.size() > kMaxCsvFileSize) {
    if (tooLarge) *tooLarge = true;
    return false;
  }
  *tokens = TokeniseCsv(std::string(bytes.begin(), bytes.end()));
  return true;
}

namespace {

// True when the tokens of `bytes` (a file's beginning) include `lineCount`
// lines and the last of them has its line break in `bytes`: nothing read
// later can change them.
bool LeadingLinesComplete(const std::vector<uint8_t>& bytes, const std::vector<CsvToken>& tokens,
                          std::size_t lineCount) {
  std::size_t lines = 0;
  int last = 0;
  for (const CsvToken& token : tokens) {
    if (token.line == last) continue;
    if (lines == lineCount) return true;  // a later line has begun
    ++lines;
    last = token.line;
  }
  if (lines < lineCount) return false;
  // Line n ends at the n-th line feed.
  std::size_t feeds = 0;
  for (uint8_t byte : bytes) feeds += byte == '\n';
  return feeds >= static_cast<std::size_t>(last);
}

}  // namespace

bool ReadCsvLeadingLines(const std::string& path, std::size_t lineCount,
                         std::vector<CsvToken>* tokens, bool* tooLong) {
  if (tooLong) *tooLong = false;
  // Reads a beginning twice as long each time until it holds the lines or
  // the whole file: a file of measurements is read once, whatever follows.
  std::vector<uint8_t> bytes;
  for (std::size_t want = 64 * 1024;; want *= 2) {
    if (!ReadFilePrefix(path, want, &bytes)) return false;
    *tokens = TokeniseCsv(std::string(bytes.begin(), bytes.end()));
    if (bytes.size() < want || LeadingLinesComplete(bytes, *tokens, lineCount)) return true;
    if (want >= kMaxCsvLeadingBytes) {
      if (tooLong) *tooLong = true;
      return false;
    }
  }
}

}  // namespace lutorix
