// --info: what kind of file one of the program's files is and what it holds,
// as a JSON document with checks of everything that could be wrong in it.
#pragma once

#include <string>

#include "core/failure.h"

namespace lutorix {

// The JSON text (LF line ends, ending in LF) describing the file at `path`:
// "file", "kind", "size", then what the kind holds (identifier, gamut,
// profiles with types and ramps, measurements, corrections), then "checks"
// and "failed_checks". False, with the failure recorded, when the file
// cannot be read or is of no kind the program knows.
[[nodiscard]] bool InspectFile(Failure& failure, const std::string& path, std::string* json);

// The same description as short text for people: a line for each plain
// value, one for each profile (type, target, ramp ends) and one for each
// check, with its problems on the lines below it.
[[nodiscard]] bool InspectFileText(Failure& failure, const std::string& path, std::string* text);

}  // namespace lutorix
