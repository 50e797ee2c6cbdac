#include "calibration/profile_table.h"

#include <charconv>
#include <cstring>

namespace lutorix {

const char* const kChannelNames[3] = {"Red", "Green", "Blue"};

namespace {

// Longest line: "Green[" + two int32 + "]=" + LF.
constexpr std::size_t kRampLineMax = 6 + 11 + 2 + 11 + 1;

// Writes the decimal form of `value` at `out` (at most 11 characters);
// returns the end.
char* PutInt(char* out, int value) {
  return std::to_chars(out, out + 11, value).ptr;  // "-2147483648" at the longest
}

// The line at `line` (room for kRampLineMax characters); returns its length.
// A calibration holds some 6,000 of these lines and every run makes them, so
// they are put together by hand: through printf they cost more than the whole
// computation.
std::size_t PutRampLine(char* line, int channel, std::size_t n, int32_t value) {
  const char* const name = kChannelNames[channel];
  const std::size_t nameLength = std::strlen(name);
  std::memcpy(line, name, nameLength);
  char* end = line + nameLength;
  *end++ = '[';
  end = PutInt(end, static_cast<int>(n));
  *end++ = ']';
  *end++ = '=';
  end = PutInt(end, value);
  *end++ = '\n';
  return static_cast<std::size_t>(end - line);
}

}  // namespace

std::string FormatRampLine(int channel, std::size_t n, int32_t value) {
  char line[kRampLineMax];
  return std::string(line, PutRampLine(line, channel, n, value));
}

void AppendRampLine(std::string& text, int channel, std::size_t n, int32_t value) {
  char line[kRampLineMax];
  text.append(line, PutRampLine(line, channel, n, value));
}

}  // namespace lutorix
