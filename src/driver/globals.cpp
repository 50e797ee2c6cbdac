#include "driver/globals.h"

namespace lutorix {

RunState g_Run;
std::vector<std::string> g_Arguments;

void ResetTables(bool sevenBit) {
  CCalibrationFile* calibration = g_Run.calibration;
  g_Run = RunState(sevenBit);
  g_Run.calibration = calibration;
}

bool Fail(const std::string& what, const std::string& subject) { return g_Run.Fail(what, subject); }

}  // namespace lutorix
