// The value types every part of the program shares: curves, chromaticity
// records, colour triples and matrices, and the sizes of the fixed tables.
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

// Three doubles: an XYZ white (Y = 1) or an RGB triple (R, G, B).
using ColorTriple = std::array<double, 3>;

// A 3x3 matrix, row-major: m0 m1 m2 / m3 m4 m5 / m6 m7 m8.
using Matrix3 = std::array<double, 9>;

constexpr int kLevelCount = 16;
constexpr int kCurveTypeCount = 21;
constexpr std::size_t kCtDatImageSize = 18342;

}  // namespace lutorix
