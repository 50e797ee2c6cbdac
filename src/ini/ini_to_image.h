// Reading a gm_1.ini back into the CT.dat image run.ctDatImage, key by key, with
// a built-in default for every key, so that a file with keys missing still
// gives a filled image.
#pragma once

#include <string>

#include "core/run_state.h"

namespace lutorix {

// Fills run.ctDatImage from the calibration INI at `path`: the native gamut and
// panel identifier, then one profile record for each of the first eight
// names listed in [ColorProfileTypes] (matrix, fixed constants, profile data
// and the three 256-entry ramps). Fields it does not fill keep their value.
// False, with the image untouched and the failure recorded, when `path` is
// not a calibration INI name (see OpenProfileIni), or the file cannot be read
// or is larger than 1 MiB. A native gamut value beyond single precision reads
// as 0.0, like one that is no number.
bool ReadIniIntoCtImage(RunState& run, std::string path);

}  // namespace lutorix
