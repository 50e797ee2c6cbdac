// What a profile aims at, for the headers of exported files: the white it
// balances grey to and the tone curve it assumes, by profile name.
#pragma once

#include <string>

#include "core/run_state.h"

namespace lutorix {

struct ProfileTarget {
  ColorTriple white;  // XYZ with Y = 1
  // The tone the ramps aim the grey at: input share ^ exponent, 2.2 for
  // every profile but "Rec.709" (2.4), as the report and --refine take it.
  double exponent;
};

// The target of the profile `name`. The named profiles use their white point
// from the profile list; "Full" and any other name keep
// the panel's native white `nativeX`, `nativeY` (D65 when that is no valid
// chromaticity).
ProfileTarget TargetOfProfile(const std::string& name, double nativeX, double nativeY);

// XYZ (Y = 1) of the chromaticity x, y; false when y is not above 0 or x, y
// do not form a chromaticity.
bool XyToXyz(double x, double y, ColorTriple* xyz);

}  // namespace lutorix
