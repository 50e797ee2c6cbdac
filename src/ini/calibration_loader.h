// Reading a calibration from either of its files, told apart by content:
// CT.dat or a calibration INI (gm_1.ini and its relatives), 8-bit or 7-bit.
#pragma once

#include <string>

#include "calibration/calibration_image.h"
#include "core/failure.h"

namespace lutorix {

// Reads `path`: an 18342-byte file holding NUL bytes is a CT.dat image; any
// other file is read as a calibration INI, which must carry one of the
// calibration INI names (gm_1.ini ..); a file that is neither fails as a
// CT.dat. False, with `failure` set, when it cannot be read.
[[nodiscard]] bool LoadCalibration(Failure& failure, const std::string& path, Calibration* out);

}  // namespace lutorix
