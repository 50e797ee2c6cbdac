// The ICC export of builds without LittleCMS (the Windows build among them).
#include "export/icc_profile.h"
#include "driver/globals.h"

namespace lutorix {

bool IccExportAvailable() { return false; }

bool BuildIccProfile(const Calibration&, const CalibrationProfile& profile, const NativePanel*,
                     std::vector<uint8_t>*) {
  return g_Run.Fail("ICC export is not available in this build", profile.name);
}

}  // namespace lutorix
