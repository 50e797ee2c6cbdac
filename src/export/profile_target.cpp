#include "export/profile_target.h"

#include <cmath>

namespace lutorix {

namespace {

struct NamedTarget {
  const char* name;
  int whiteKey;  // key into WhitePoints()
  double exponent;
};

const NamedTarget kTargets[] = {
    {"sRGB Warm", 0, 2.2},  {"sRGB (Default)", 1, 2.2}, {"sRGB Cool", 2, 2.2},
    {"sRGB 5600k", 3, 2.2}, {"sRGB 4700k", 4, 2.2},     {"sRGB 4400k", 5, 2.2},
    {"Rec.709", 6, 2.4},
};

constexpr ColorTriple kD65 = {0.95047, 1.0, 1.08883};

}  // namespace

bool XyToXyz(double x, double y, ColorTriple* xyz) {
  if (!std::isfinite(x) || !std::isfinite(y) || !(y > 0.0) || x < 0.0 || x + y > 1.0) return false;
  *xyz = {x / y, 1.0, (1.0 - x - y) / y};
  return true;
}

ProfileTarget TargetOfProfile(const std::string& name, double nativeX, double nativeY) {
  for (const NamedTarget& target : kTargets) {
    const auto white = WhitePoints().find(target.whiteKey);
    if (name == target.name && white != WhitePoints().end()) {
      return {white->second, target.exponent};
    }
  }
  ProfileTarget native{kD65, 2.2};
  XyToXyz(nativeX, nativeY, &native.white);
  return native;
}

}  // namespace lutorix
