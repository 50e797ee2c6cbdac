// White-balance arithmetic: the RGB-to-XYZ matrix of the panel at one grey
// level from the measured chromaticities, its inverse, the balance triple of
// a target white, its normalisation and the sRGB transfer encoding.
//
// Several steps round to single precision on purpose: the stored calibrations
// were made that way, and a ramp entry is a truncated value that moves by one
// when a balance factor changes in its last bits.
#pragma once

#include "core/run_state.h"

namespace lutorix {

// The matrix whose columns are the XYZ of the red, green and blue primaries,
// scaled so that it maps (1, 1, 1) to the grey's XYZ with Y = 1. A degenerate
// primary triangle gives the identity.
Matrix3 BuildRgbToXyz(const Chromaticities& c);

// The inverse of m, or all zeros when m is nearly singular.
Matrix3 InvertMatrix3(const Matrix3& m);

// Each component divided by the largest one (by value, so a negative largest
// component flips the signs). A triple whose largest component is 0 is
// returned unchanged.
ColorTriple NormalizeToMax(const ColorTriple& t);

// The sRGB transfer encoding of one component, computed in single precision.
double EncodeSrgb(double v);

// The drive proportions (R, G, B) that mix to the XYZ white w under the
// panel's XYZ-to-RGB matrix n.
ColorTriple BalanceTriple(const Matrix3& n, const ColorTriple& w);

}  // namespace lutorix
