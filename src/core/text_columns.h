// Text for people in aligned columns, as --history and --chart print it.
#pragma once

#include <string>
#include <vector>

namespace lutorix {

using TextTable = std::vector<std::vector<std::string>>;

// The rows with their columns lined up two blanks apart, each line after
// `indent` and without trailing blanks; a column is as wide as its widest
// cell in characters (UTF-8).
std::string AlignedColumns(const TextTable& rows, const std::string& indent);

// A number with `decimals` decimals; "-" when it is not defined, "inf" or
// "-inf" when infinite.
std::string ShownNumber(double value, int decimals);

}  // namespace lutorix
