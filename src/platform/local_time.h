// The local and the UTC calendar time of a moment, safe to ask from several threads at
// once (the C library's own localtime shares one result between them).
#pragma once

#include <ctime>

namespace lutorix {

// Fills `out` with the local time of `moment`; false when it cannot be told.
bool LocalTimeOf(std::time_t moment, std::tm* out);

// Fills `out` with the UTC time of `moment`; false when it cannot be told.
bool UtcTimeOf(std::time_t moment, std::tm* out);

}  // namespace lutorix
