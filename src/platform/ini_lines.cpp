#include "platform/ini_lines.h"

namespace lutorix {
namespace profile {

bool IsProfileBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a'; }

std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  text = TrimLeadingBlanks(text);
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IniHeaderName(std::string_view line, std::string_view* name) {
  if (line[0] != '[') return false;
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return false;
  *name = TrimBlanks(line.substr(1, close - 1));
  return true;
}

IniLineParts SplitIniLine(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return IniLineParts{line, {}, false};
  return IniLineParts{TrimBlanks(line.substr(0, equals)),
                      TrimLeadingBlanks(line.substr(equals + 1)), true};
}

}  // namespace profile
}  // namespace lutorix
