#include "ini/ini_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "input/number_prefix.h"

namespace lutorix {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string IntToText(int value) { return std::to_string(value); }

std::string FloatToText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                    std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

bool TextToInt(const std::string& text, int* value) {
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  // Magnitudes up to 2^31 fit an int with one sign or the other.
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  bool digits = false;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    digits = true;
    magnitude = magnitude * 10 + (text[pos] - '0');
    if (magnitude > kLimit) return false;
  }
  if (!digits || (!negative && magnitude == kLimit)) return false;
  *value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

bool TextToFloat(const std::string& text, float* value) {
  const DecimalPrefix prefix = ScanDecimalPrefix(text);
  if (prefix.status != PrefixStatus::kNumber) return false;
  if (std::fabs(prefix.value) > std::numeric_limits<float>::max()) return false;
  *value = static_cast<float>(prefix.value);
  return true;
}

}  // namespace lutorix
