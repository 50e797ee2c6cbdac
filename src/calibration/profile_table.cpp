#include "calibration/profile_table.h"

#include <charconv>
#include <cstring>

namespace lutorix {

const ProfileInfo kProfiles[kKavexProfileCount] = {
    {"sRGB (Default)", 0, {1, 7, 13}}, {"sRGB Cool", 4, {2, 8, 14}},
    {"sRGB Warm", 5, {0, 6, 12}},      {"Rec.709", 2, {18, 19, 20}},
    {"Full", 3, {21, 22, 23}},         {"sRGB 5600k", 6, {3, 9, 15}},
    {"sRGB 4700k", 7, {4, 10, 16}},    {"sRGB 4400k", 8, {5, 11, 17}},
};

const char* const kChannelNames[3] = {"Red", "Green", "Blue"};

bool FindRampOwner(unsigned rampList, std::size_t* profile, int* channel) {
  for (std::size_t p = 0; p < kKavexProfileCount; ++p) {
    for (int c = 0; c < 3; ++c) {
      if (kProfiles[p].rampList[c] == rampList) {
        *profile = p;
        *channel = c;
        return true;
      }
    }
  }
  return false;
}

namespace {

// Longest line: "Green[" + two int32 + "]=" + LF.
constexpr std::size_t kRampLineMax = 6 + 11 + 2 + 11 + 1;

// Writes the decimal form of `value` at `out` (at most 11 characters);
// returns the end.
char* PutInt(char* out, int value) {
  char digits[11];  // "-2147483648"
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const auto length = static_cast<std::size_t>(result.ptr - digits);
  std::memcpy(out, digits, length);
  return out + length;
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
