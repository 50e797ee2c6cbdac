// The text forms of numbers in calibration INI files, read and written the
// same way on every system: decimal only, a point as decimal separator, no
// dependence on the locale.
#pragma once

#include <string>

namespace lutorix {

// Plain decimal, a minus sign for negative values.
std::string IntToText(int value);

// The float widened to double in the general format with 6 significant
// digits: fixed notation for decimal exponents -4 to 5, exponent notation
// otherwise, trailing zeros and a trailing point dropped (1.0 gives "1", 0.5
// gives "0.5", 1234567 gives "1.23457e+06").
std::string FloatToText(float value);

// Leading blanks skipped, an optional sign and decimal digits, reading stops
// at the first other character (" 12" and "12abc" give 12, "0x10" gives 0).
// False, and `*value` unchanged, when there is no digit or the number does
// not fit an int.
bool TextToInt(const std::string& text, int* value);

// The same for a floating-point number (digits, an optional point and
// fraction, an optional exponent). False, and `*value` unchanged, when there
// is no number or it does not fit a float.
bool TextToFloat(const std::string& text, float* value);

}  // namespace lutorix
