// The colour metrics of the report: chromaticity, CIE L*a*b* difference
// (CIEDE2000), correlated colour temperature and the distance from the
// daylight locus. Computed by LittleCMS; in a build without it every
// function answers false or NaN and ColourMetricsAvailable() is false.
#pragma once

#include <array>

#include "core/run_state.h"

namespace lutorix {

using Chromaticity = std::array<double, 2>;  // CIE 1931 x, y

// False in a build without LittleCMS: the report cannot be made there.
bool ColourMetricsAvailable();

// The chromaticity of an XYZ; false when it holds no light (X + Y + Z <= 0).
bool XyzToChromaticity(const ColorTriple& xyz, Chromaticity* xy);

// XYZ of chromaticity `xy` at luminance `luminance` (y must be above 0).
ColorTriple ChromaticityToXyz(const Chromaticity& xy, double luminance);

// CIEDE2000 difference of two colours given as XYZ in one unit (e.g. cd/m2),
// both seen relative to the reference white `white` in that same unit.
double DeltaE2000(const ColorTriple& a, const ColorTriple& b, const ColorTriple& white);

// Correlated colour temperature in kelvin; false where it is not defined.
bool CorrelatedColourTemperature(const Chromaticity& xy, double* kelvin);

// Chromaticity of CIE daylight at `kelvin` (4000 K to 25000 K); false
// outside that range.
bool DaylightChromaticity(double kelvin, Chromaticity* xy);

// Signed distance in CIE 1960 (u, v) from the daylight locus at the same
// correlated colour temperature: positive above the locus (towards green),
// negative below it (towards magenta). False where either is not defined.
bool DeltaUvFromDaylight(const Chromaticity& xy, double* duv);

}  // namespace lutorix
