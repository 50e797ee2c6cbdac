// Reading a gm_1.ini back into a CT.dat image, key by key. A file that would
// leave a value in use to a built-in default, or bend one, is refused (see
// ini/calibration_ini_check.h); the keys a file may leave out take their
// built-in defaults.
#pragma once

#include <optional>
#include <string>

#include "calibration/ct_dat_image.h"

namespace lutorix {

// The image of the calibration INI at `path`: the native gamut and panel
// identifier, then one profile record for each of the first eight names
// listed in [ColorProfileTypes] (matrix, fixed constants, profile data and
// the three 256-entry ramps); every other byte 0. None, with `failure` set,
// when `path` is not a calibration INI name (see OpenProfileIni), the file
// cannot be read or is larger than 1 MiB, or the readers refuse it (the
// failure names the line and key). A native gamut value beyond single
// precision reads as 0.0.
std::optional<CtDatImage> ReadIniIntoCtImage(Failure& failure, std::string path);

}  // namespace lutorix
