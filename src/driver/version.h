// The program's name and version, as --version prints it and the records
// of a run keep it.
#pragma once

namespace lutorix {

constexpr char kProgramVersion[] = "lutorix 0.1.0";

}  // namespace lutorix
