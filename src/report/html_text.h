// Text pieces of the HTML report: escaping and number formatting.
#pragma once

#include <string>

namespace lutorix {

// `text` with &, <, >, " and ' written as character references.
std::string HtmlEscape(const std::string& text);

// `value` with `decimals` decimals ("-0.00" shows as "0.00"); a dash for
// NaN and the infinity sign for an infinite value, as HTML.
std::string FormatNumber(double value, int decimals);

// A signed value: "+0.0012" or "-0.0012"; otherwise as FormatNumber.
std::string FormatSigned(double value, int decimals);

}  // namespace lutorix
