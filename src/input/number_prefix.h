// Reading numbers from text fields without error reporting: the longest
// valid prefix of the text is converted and the rest ignored, so "0.3127abc"
// reads as 0.3127 and "abc" as 0. The rules read decimal forms only and never
// depend on the locale: the decimal separator is always a point.
#pragma once

#include <string_view>

namespace lutorix {

enum class PrefixStatus {
  kNumber,      // a decimal prefix was found and converted
  kNone,        // the text does not start with a decimal number
  kOutOfRange,  // the prefix is a number a double cannot hold (1e999, 1e-999)
};

struct DecimalPrefix {
  PrefixStatus status;
  double value;  // 0.0 unless status is kNumber
};

// The decimal prefix of `text`: leading white space skipped, then an optional
// sign, digits with an optional point and fraction (at least one digit in
// all), and an exponent only when digits follow its "e" or "E" ("1e" reads
// as 1). "inf", "nan" and hexadecimal forms are not decimal: "0x1A" reads as
// its leading 0, "inf" as no number.
DecimalPrefix ScanDecimalPrefix(std::string_view text);

// The value of the decimal prefix of `text`; 0.0 when there is none or when
// it is out of range, so the result is always finite.
double ParseDecimalPrefix(std::string_view text);

// The value of the integer prefix of `text`: leading white space skipped, an
// optional sign and decimal digits ("3.9" reads as 3); 0 when there are no
// digits or the value does not fit a long.
long ParseIntegerPrefix(std::string_view text);

}  // namespace lutorix
