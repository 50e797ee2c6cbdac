#include "export/profile_target.h"

#include <cmath>

#include "core/profile_list.h"

namespace lutorix {

namespace {

constexpr ColorTriple kD65 = {0.95047, 1.0, 1.08883};

}  // namespace

bool XyToXyz(double x, double y, ColorTriple* xyz) {
  if (!std::isfinite(x) || !std::isfinite(y) || !(y > 0.0) || x < 0.0 || x + y > 1.0) return false;
  *xyz = {x / y, 1.0, (1.0 - x - y) / y};
  return true;
}

ProfileTarget TargetOfProfile(const std::string& name, double nativeX, double nativeY) {
  const ProfileInfo* profile = FindProfileNamed(name);
  if (profile != nullptr && profile->whiteKey != kNativeWhiteKey) {
    return {{profile->white[0], profile->white[1], profile->white[2]}, profile->toneExponent};
  }
  ProfileTarget native{kD65, kProfiles[kFullProfile].toneExponent};
  XyToXyz(nativeX, nativeY, &native.white);
  return native;
}

}  // namespace lutorix
