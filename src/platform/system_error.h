// The system's own words for the error of the last failed call on this
// thread, for the reason a message gives in brackets.
#pragma once

#include <string>

namespace lutorix {

// Windows: the text of GetLastError(), without its final full stop and line
// break ("system error N" when the system has none); elsewhere the text of
// errno.
std::string LastSystemErrorText();

}  // namespace lutorix
