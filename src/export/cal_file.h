// Calibration files for display loaders that read the Argyll CAL form: CGATS
// text whose first line is "CAL", a few header keywords, and a table of 256
// rows "RGB_I RGB_R RGB_G RGB_B", every value scaled to 0..1.
#pragma once

#include <string>

#include "calibration/calibration_image.h"
#include "cgats/cgats_text.h"
#include "core/failure.h"

namespace lutorix {

// The CAL text (LF line ends) of one profile. `created` is the text of the
// CREATED keyword, the only part that depends on the time of the run.
std::string ComposeCalText(const Calibration& calibration, const CalibrationProfile& profile,
                           const std::string& created);

// Writes ComposeCalText to `path` (CR LF). False when it cannot be written.
[[nodiscard]] bool WriteCalFile(Failure& failure, const std::string& path,
                                const Calibration& calibration, const CalibrationProfile& profile,
                                const std::string& created);

// One CAL file per profile in the existing folder `folder`, each named by
// ProfileFileName(profile name, ".cal"). False, with the failure recorded,
// when the folder does not exist or a file cannot be written (files written
// before then stay).
[[nodiscard]] bool WriteAllCalFiles(Failure& failure, const std::string& folder,
                                    const Calibration& calibration, const std::string& created);

// The files WriteAllCalFiles writes into `folder`, one per profile in order.
std::vector<std::string> AllCalFilePaths(const std::string& folder, const Calibration& calibration);

// A file name made from a profile name, safe on every system whatever the
// name holds: letters, digits, blanks and ()+-._ stay, anything else becomes
// '_'; leading and trailing blanks and dots go, a device name of Windows
// (CON, NUL, COM1 ..) gets a leading '_', an empty result becomes "profile".
// `extension` is appended.
std::string ProfileFileName(const std::string& name, const std::string& extension);

}  // namespace lutorix
