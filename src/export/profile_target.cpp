#include "export/profile_target.h"

#include <cmath>

namespace lutorix {

namespace {

struct NamedTarget {
  const char* name;
  int whiteKey;  // key into g_WhitePoints
  const char* gamma;
};

const NamedTarget kTargets[] = {
    {"sRGB Warm", 0, "sRGB"},  {"sRGB (Default)", 1, "sRGB"}, {"sRGB Cool", 2, "sRGB"},
    {"sRGB 5600k", 3, "sRGB"}, {"sRGB 4700k", 4, "sRGB"},     {"sRGB 4400k", 5, "sRGB"},
    {"Rec.709", 6, "2.4"},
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
    const auto white = g_WhitePoints.find(target.whiteKey);
    if (name == target.name && white != g_WhitePoints.end()) {
      return {white->second, target.gamma};
    }
  }
  ProfileTarget native{kD65, "sRGB"};
  XyToXyz(nativeX, nativeY, &native.white);
  return native;
}

}  // namespace lutorix
