// The ICC export of builds without LittleCMS (the Windows build among them).
#include "export/icc_profile.h"

namespace lutorix {

bool IccExportAvailable() { return false; }

bool BuildIccProfile(Failure& failure, const Calibration&, const CalibrationProfile& profile,
                     const NativePanel*, const ProfileProvenance&, std::vector<uint8_t>*) {
  return failure.Set("ICC export is not available in this build", profile.name);
}

}  // namespace lutorix
