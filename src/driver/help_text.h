// The text --help prints: every mode and option with its arguments, one line
// each, and the usual calls. It is kept here alone, as a table of lines, so
// that other documents (a manual page) can be made from it.
#pragma once

#include <cstddef>
#include <string>

namespace lutorix {

// One line of the help text's option list: the call and what it does.
struct HelpEntry {
  const char* call;     // e.g. "-f CSV [OUT]"
  const char* summary;  // what it does, one line
};

// The modes of the mode table, in the order shown.
extern const HelpEntry kModeHelp[];
extern const std::size_t kModeHelpCount;

// The long options, in the order shown.
extern const HelpEntry kLongOptionHelp[];
extern const std::size_t kLongOptionHelpCount;

// The whole text: LF line ends, no tabs, a line break after the last line.
std::string HelpText();

}  // namespace lutorix
