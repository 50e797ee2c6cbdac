// printf-style formatting into a bounded buffer, as every fixed-format line of
// gm_1.ini is made. The program never calls setlocale, so the classic "C"
// locale holds and the decimal separator is always a point.
#pragma once

#include <string>

namespace lutorix {

// The text `format` makes from the arguments. Formatted into a stack buffer;
// a text that does not fit (only a value far outside any ramp or matrix
// range can make one) is formatted again into a buffer of its exact size, so
// it is never cut short.
std::string FormatText(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// True when `text` holds a control character (a byte below 0x20, or 0x7F).
// Such a text cannot stand as an INI value: a line break would end the line
// and let the rest be read as further keys or sections.
bool HoldsControlCharacter(const std::string& text);

}  // namespace lutorix
