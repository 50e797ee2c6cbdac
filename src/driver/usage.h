// The usage text the program prints for a command line it does not accept.
#pragma once

#include <string>

namespace lutorix {

// The thirteen lines, joined by single line breaks, no break after the last.
const std::string& UsageText();

}  // namespace lutorix
