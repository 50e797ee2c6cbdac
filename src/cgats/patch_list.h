// The patch list a panel is measured with, as a CGATS .ti1 that ArgyllCMS's
// dispread measures as it is: the black, then the grey, red, green and blue
// ramps, each at its levels above 0 in ascending order (the measurement
// file's order).
#pragma once

#include <string>
#include <vector>

#include "core/values.h"

namespace lutorix {

constexpr int kMinPatchLevels = 2;
constexpr int kMaxPatchLevels = 256;

// The 8-bit drive levels of a patch list, 0 first, ascending: the 16 levels
// of the standard computation (0, 17, .. 255) and, with `count` above 0,
// `count` levels spread evenly over 0..255 (rounded to whole levels).
std::vector<double> PatchLevels(int count);

// The .ti1 text (LF line ends) of the patches at `levels` (of 0..255): CTI1
// with COLOR_REP "RGB", the fields SAMPLE_ID, RGB_R, RGB_G, RGB_B (percent)
// and XYZ_X, XYZ_Y, XYZ_Z (the values an sRGB display would show: sRGB
// primaries, D65 white of Y = 100, tone 2.2, as a guide for previews), and
// the keywords that describe the chart. `created` is the CREATED keyword's
// text, the only part that depends on the time of the run.
std::string ComposePatchList(const std::vector<double>& levels, const std::string& created);

// The patch list a calibrated panel is verified with, measured with one
// profile's ramps loaded: the grey at each input of `levels` (of 0..255,
// ascending, 0 and 255 among them), then red, green and blue alone at 255.
// VerificationLevels(0) is every input 0..255; with `count` above 0 the
// levels of PatchLevels(count).
std::vector<double> VerificationLevels(int count);

// The inputs (R, G, B of 0..255) of the verification patches at `levels`.
std::vector<ColorTriple> VerificationInputs(const std::vector<double>& levels);

// Their .ti1, as ComposePatchList writes one (LF line ends).
std::string ComposeVerificationPatchList(const std::vector<double>& levels,
                                         const std::string& created);

// Their CSV: a header line "R,G,B", then one line "r,g,b" (the inputs) per
// patch; LF line ends.
std::string ComposeVerificationPatchCsv(const std::vector<double>& levels);

}  // namespace lutorix
