#include "report/html_text.h"

#include <cmath>
#include <cstdio>

namespace lutorix {

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string FormatNumber(double value, int decimals) {
  if (std::isnan(value)) return "&ndash;";
  if (std::isinf(value)) return value > 0 ? "&infin;" : "&minus;&infin;";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  // A value that rounds to zero shows no sign.
  if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string FormatSigned(double value, int decimals) {
  const std::string text = FormatNumber(value, decimals);
  if (!std::isfinite(value) || text[0] == '-' ||
      text.find_first_not_of("0.") == std::string::npos) {
    return text;
  }
  return "+" + text;
}

}  // namespace lutorix
