#include "report/ramp_warnings.h"

#include <algorithm>
#include <cmath>

namespace lutorix {

namespace {

const char* const kRampNames[3] = {"Red ramp", "Green ramp", "Blue ramp"};
constexpr uint16_t kFullEntry = 65535;

// Inputs over which the ramp holds `value`, counted from either end.
int RunFromStart(const Ramp& ramp, uint16_t value) {
  const auto end =
      std::find_if(ramp.begin(), ramp.end(), [value](uint16_t v) { return v != value; });
  return static_cast<int>(end - ramp.begin());
}
int RunFromEnd(const Ramp& ramp, uint16_t value) {
  const auto end =
      std::find_if(ramp.rbegin(), ramp.rend(), [value](uint16_t v) { return v != value; });
  return static_cast<int>(end - ramp.rbegin());
}

void CheckRamp(const Ramp& ramp, const std::string& name, std::vector<std::string>* warnings) {
  using std::to_string;
  if (RunFromStart(ramp, 0) == static_cast<int>(ramp.size())) {
    warnings->push_back(name + " is all zero");
    return;
  }
  int falls = 0;
  std::size_t first = 0;
  for (std::size_t i = 1; i < ramp.size(); ++i) {
    if (ramp[i] < ramp[i - 1] && falls++ == 0) first = i;
  }
  if (falls > 0) {
    warnings->push_back(name + " is not monotonic: it falls at " + to_string(falls) +
                        " input(s), first at input " + to_string(first) + " (" +
                        to_string(ramp[first - 1]) + " to " + to_string(ramp[first]) + ")");
  }
  const int top = RunFromEnd(ramp, kFullEntry);
  if (top >= kClippedRun) {
    warnings->push_back(name + " is clipped: full scale over its top " + to_string(top) +
                        " inputs");
  }
  const int bottom = RunFromStart(ramp, 0);
  if (bottom >= kClippedRun) {
    warnings->push_back(name + " is clipped: 0 over its first " + to_string(bottom) + " inputs");
  }
  const double end = ramp.back() / kRampFullScale;
  if (end < kLowEndShare) {
    warnings->push_back(name + " ends far below full scale: " +
                        to_string(static_cast<int>(std::lround(end * 100))) + " % at input 255");
  }
}

}  // namespace

std::vector<std::string> RampWarnings(const CalibratedProfile& profile) {
  std::vector<std::string> warnings;
  for (std::size_t c = 0; c < 3; ++c) CheckRamp(profile.ramps[c], kRampNames[c], &warnings);
  return warnings;
}

}  // namespace lutorix
