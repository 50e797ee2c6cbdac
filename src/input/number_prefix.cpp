#include "input/number_prefix.h"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace lutorix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The white space of the classic locale.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t SkipSpace(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// Where the text after an optional sign at `pos` begins.
std::size_t SkipSign(std::string_view text, std::size_t pos) {
  return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? pos + 1 : pos;
}

// Converts text[start, end), a number whose optional sign is at `start`.
// from_chars takes a minus sign but no plus sign, so a plus is skipped.
template <typename Number>
bool Convert(std::string_view text, std::size_t start, std::size_t end, Number* value) {
  if (text[start] == '+') ++start;
  const auto result = std::from_chars(text.data() + start, text.data() + end, *value);
  return result.ec == std::errc() && result.ptr == text.data() + end;
}

}  // namespace

DecimalPrefix ScanDecimalPrefix(std::string_view text) {
  const std::size_t start = SkipSpace(text, 0);
  const std::size_t body = SkipSign(text, start);
  std::size_t end = SkipDigits(text, body);
  std::size_t digitCount = end - body;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = SkipDigits(text, end + 1);
    digitCount += fractionEnd - (end + 1);
    end = fractionEnd;
  }
  if (digitCount == 0) return {PrefixStatus::kNone, 0.0};
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    const std::size_t exponentDigits = SkipSign(text, end + 1);
    const std::size_t exponentEnd = SkipDigits(text, exponentDigits);
    if (exponentEnd > exponentDigits) end = exponentEnd;
  }
  // The prefix is a valid decimal form, so the only way to fail is range.
  double value = 0.0;
  if (!Convert(text, start, end, &value)) return {PrefixStatus::kOutOfRange, 0.0};
  return {PrefixStatus::kNumber, value};
}

double ParseDecimalPrefix(std::string_view text) { return ScanDecimalPrefix(text).value; }

long ParseIntegerPrefix(std::string_view text) {
  const std::size_t start = SkipSpace(text, 0);
  const std::size_t body = SkipSign(text, start);
  const std::size_t end = SkipDigits(text, body);
  if (end == body) return 0;
  long value = 0;
  return Convert(text, start, end, &value) ? value : 0;
}

}  // namespace lutorix
