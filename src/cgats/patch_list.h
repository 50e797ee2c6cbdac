// The patch list a panel is measured with, as a CGATS .ti1 that ArgyllCMS's
// dispread measures as it is: the black, then the grey, red, green and blue
// ramps, each at its levels above 0 in ascending order (the measurement
// file's order).
#pragma once

#include <string>
#include <vector>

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

}  // namespace lutorix
