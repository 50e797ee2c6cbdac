// The line grammar of INI text as the profile-string functions read it: the
// blanks, the line ends, section headers and "name=value" lines. The POSIX
// profile-string functions parse files by it, and the checks of a calibration
// INI (its readers' and --info's) take it apart by it, so all see the same
// lines, names and values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace lutorix {
namespace profile {

// True for the characters the profile functions treat as blanks: space, tab,
// LF, VT, FF, CR and Ctrl-Z (the old end-of-file mark).
inline bool IsIniFileBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a'; }

// `text` without the blanks at its start, or at both ends. (Inline: a
// calibration INI has some 6,000 lines, each trimmed several times.)
inline std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && IsIniFileBlank(text.front())) text.remove_prefix(1);
  return text;
}
inline std::string_view TrimBlanks(std::string_view text) {
  text = TrimLeadingBlanks(text);
  while (!text.empty() && IsIniFileBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Calls `visit(line, number)` with every non-blank line of `text`, blanks
// around it removed, and its number from 1. Lines end at CR LF, LF or CR
// alone; blank lines are counted but not visited.
template <typename Visit>
void ForEachIniLine(std::string_view text, Visit visit) {
  int number = 0;
  while (!text.empty()) {
    std::size_t lineEnd = 0;
    while (lineEnd < text.size() && text[lineEnd] != '\n' && text[lineEnd] != '\r') ++lineEnd;
    const std::string_view line = TrimBlanks(text.substr(0, lineEnd));
    const bool crLf =
        lineEnd + 1 < text.size() && text[lineEnd] == '\r' && text[lineEnd + 1] == '\n';
    text.remove_prefix(std::min(text.size(), lineEnd + (crLf ? 2 : 1)));
    ++number;
    if (!line.empty()) visit(line, number);
  }
}

// The name of a section header line ("[name]" up to the last ']', blanks
// inside removed); false for any other line. `line` is non-blank and
// trimmed.
bool IniHeaderName(std::string_view line, std::string_view* name);

// A line that is no header: "name=value" split at its first '=' (blanks
// around the name and before the value removed), or a line without '='.
struct IniLineParts {
  std::string_view name;
  std::string_view value;
  bool hasValue = false;
};
IniLineParts SplitIniLine(std::string_view line);

}  // namespace profile
}  // namespace lutorix
