#include "support/global_run.h"

#include <utility>

#include "core/profile_list.h"

namespace lutorix {

RunState g_Run;

void ResetTables(bool sevenBit) {
  std::shared_ptr<CCalibrationFile> calibration = std::move(g_Run.calibration);
  g_Run = RunState(sevenBit);
  g_Run.calibration = std::move(calibration);
}

bool Fail(const std::string& what, const std::string& subject) { return g_Run.Fail(what, subject); }

}  // namespace lutorix
