// Fixed texts that both gm_1.ini writers print.
#pragma once

namespace lutorix {

// The output file name when no path (or only a folder) is given.
extern const char kDefaultIniName[];

// The white, white-offset and Src/Out lines of the common matrix body, from
// "Wx=0.95076" to "Out=3", each ending in LF.
extern const char kMatrixWhiteLines[];

// The profile-data body up to, not including, its Type line.
extern const char kProfileDataHead[];

}  // namespace lutorix
