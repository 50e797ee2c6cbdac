#include "platform/ini_lines.h"

namespace lutorix {
namespace profile {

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
