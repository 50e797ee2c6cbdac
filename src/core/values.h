// The value types every part of the program shares: curves, chromaticity
// records, readings and the order of their ramps, colour triples and
// matrices, and the sizes of the fixed tables.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace lutorix {

// (drive level, value): the value is a ramp entry 0..LevelScale::outputMax or
// a measured luminance in cd/m2. A curve holds its points in ascending level.
struct CurvePoint {
  double x;
  double y;
};
using Curve = std::vector<CurvePoint>;

// CIE xy chromaticities of the red, green, blue and grey measurements at one
// grid level, in single precision as the binary formats keep them.
struct Chromaticities {
  float Rx, Ry, Gx, Gy, Bx, By, Wx, Wy;
};

// One colorimeter reading: CIE chromaticity x, y and luminance Y in cd/m2.
struct Xyy {
  double x;
  double y;
  double Y;
};

// Luminance (cd/m2) above which a reading has light enough for its
// chromaticity to mean something (and so to be judged and needed).
constexpr double kReadingWithLight = 0.2;

// The measured ramps, in the order every table of readings keeps them: the
// primaries in channel order (a primary's ramp is indexed by its channel),
// then the grey. Row k of a ramp was measured at grid level k on that
// channel alone (on all three for the grey).
enum PanelRamp : int { kRampRed = 0, kRampGreen = 1, kRampBlue = 2, kRampGrey = 3 };
constexpr int kRampCount = 4;

// The ramps in the order of a measurement CSV's rows after the black, which
// is also the order they are judged and named in: grey, red, green, blue.
constexpr PanelRamp kCsvRampOrder[kRampCount] = {kRampGrey, kRampRed, kRampGreen, kRampBlue};

// Three doubles: an XYZ white (Y = 1) or an RGB triple (R, G, B).
using ColorTriple = std::array<double, 3>;

// A 3x3 matrix, row-major: m0 m1 m2 / m3 m4 m5 / m6 m7 m8.
using Matrix3 = std::array<double, 9>;

constexpr int kLevelCount = 16;
constexpr int kCurveTypeCount = 21;
constexpr std::size_t kCtDatImageSize = 18342;

}  // namespace lutorix
