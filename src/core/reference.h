// Constant reference data: the white points of the profiles and the
// reference curves of a level scale.
#pragma once

#include <map>

#include "core/level_scale.h"
#include "core/values.h"

namespace lutorix {

// Reference whites (XYZ with Y = 1), keys 0..6 in WhitePoints().
constexpr ColorTriple kWhiteD50{0.96422, 1.0, 0.82521};
constexpr ColorTriple kWhiteD65{0.95047, 1.0, 1.08883};
constexpr ColorTriple kWhite9300K{0.971498, 1.0, 1.438903};
constexpr ColorTriple kWhite5600K{0.973808, 1.0, 0.975354};
constexpr ColorTriple kWhite4700K{0.987423, 1.0, 0.801145};
constexpr ColorTriple kWhite4400K{0.995285, 1.0, 0.736268};
constexpr ColorTriple kWhiteD65Copy{0.95047, 1.0, 1.08883};

// Key 0 D50, 1 D65, 2 9300K, 3 5600K, 4 4700K, 5 4400K, 6 D65 again.
const std::map<int, ColorTriple>& WhitePoints();

// The curves every computation starts from, for one level scale.
struct ReferenceCurves {
  Curve linearGrid;   // (grid level, level scaled to the output range)
  Curve linearFull;   // (every drive level, its linear ramp value)
  Curve sqrt;         // (every drive level, sqrt(level/max) in single precision, scaled)
  Curve gamma22Grid;  // (grid level, sqrt curve at that level raised to 2.2)
};

// Built once per scale (8-bit and 7-bit) and shared; never changed.
const ReferenceCurves& ReferenceCurvesFor(const LevelScale& scale);

// The 21 control curves as a computation starts them: the linear grid curve,
// the gamma 2.2 grid curve for types 18..20.
std::vector<Curve> InitialControlCurves(const LevelScale& scale);

}  // namespace lutorix
