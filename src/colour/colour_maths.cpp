#include "colour/colour_maths.h"

#include <cmath>

namespace lutorix {

namespace {

// Determinants closer to zero than this (as a float) count as singular.
constexpr float kSingularBound = 1e-6f;

bool NearlySingular(float det) { return -kSingularBound < det && det < kSingularBound; }

}  // namespace

Matrix3 BuildRgbToXyz(const Chromaticities& c) {
  const double Rx = c.Rx, Ry = c.Ry, Gx = c.Gx, Gy = c.Gy, Bx = c.Bx, By = c.By;
  const double Wx = c.Wx, Wy = c.Wy;
  const double Rz = 1 - (Ry + Rx);
  const double Gz = 1 - (Gy + Gx);
  const double Bz = 1 - (By + Bx);
  const double Xw = Wx / Wy;
  const double Yw = Wy / Wy;
  const double Zw = (1 - (Wy + Wx)) / Wy;

  // Cofactors of the first row, the determinant and its reciprocal are single
  // precision; the rest of the adjugate product is double.
  const float c0 = static_cast<float>(Bz * Gy - By * Gz);
  const float c1 = static_cast<float>(By * Rz - Bz * Ry);
  const float c2 = static_cast<float>(Gz * Ry - Gy * Rz);
  const float det = static_cast<float>(double(c0) * Rx + double(c1) * Gx + double(c2) * Bx);
  if (NearlySingular(det)) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const float inv = 1.0f / det;
  const double invD = inv;

  const double Sr =
      ((Bx * Gz - Bz * Gx) * invD * Yw + double(inv * c0) * Xw) + (By * Gx - Bx * Gy) * invD * Zw;
  const double Sg =
      ((Bz * Rx - Bx * Rz) * invD * Yw + double(inv * c1) * Xw) + (Bx * Ry - By * Rx) * invD * Zw;
  const double Sb =
      ((Gx * Rz - Gz * Rx) * invD * Yw + double(inv * c2) * Xw) + (Gy * Rx - Gx * Ry) * invD * Zw;
  return {Rx * Sr, Gx * Sg, Bx * Sb,  //
          Ry * Sr, Gy * Sg, By * Sb,  //
          Rz * Sr, Gz * Sg, Bz * Sb};
}

Matrix3 InvertMatrix3(const Matrix3& m) {
  // The first-column cofactors, the determinant and its reciprocal are single
  // precision, and so is the first column of the result.
  const float w = static_cast<float>(m[4] * m[8] - m[5] * m[7]);
  const float v = static_cast<float>(m[6] * m[5] - m[3] * m[8]);
  const float a = static_cast<float>(m[3] * m[7] - m[6] * m[4]);
  const float det = static_cast<float>((double(v) * m[1] + double(w) * m[0]) + double(a) * m[2]);
  if (NearlySingular(det)) return Matrix3{};
  const float inv = 1.0f / det;
  const double invD = inv;
  return {double(inv * w), (m[7] * m[2] - m[1] * m[8]) * invD, (m[1] * m[5] - m[4] * m[2]) * invD,
          double(inv * v), (m[0] * m[8] - m[6] * m[2]) * invD, (m[3] * m[2] - m[0] * m[5]) * invD,
          double(inv * a), (m[6] * m[1] - m[0] * m[7]) * invD, (m[4] * m[0] - m[3] * m[1]) * invD};
}

ColorTriple NormalizeToMax(const ColorTriple& t) {
  double largest = t[0];
  if (t[1] > largest) largest = t[1];
  if (t[2] > largest) largest = t[2];
  if (largest == 0.0) return t;
  return {t[0] / largest, t[1] / largest, t[2] / largest};
}

double EncodeSrgb(double v) {
  // Single precision throughout, the power aside (taken in double, then
  // rounded); the exponent is 1/2.4 rounded to single precision.
  constexpr double kExponent = 0.4166666567325592;
  const float s = static_cast<float>(v);
  if (s <= 0.0031308f) return double(s * 12.92f);
  const float p = static_cast<float>(std::pow(double(s), kExponent));
  return double(p * 1.055f - 0.055f);
}

ColorTriple BalanceTriple(const Matrix3& n, const ColorTriple& w) {
  return {(n[0] * w[0] + n[1] * w[1]) + n[2] * w[2],  //
          (n[3] * w[0] + n[4] * w[1]) + n[5] * w[2],  //
          (n[6] * w[0] + n[7] * w[1]) + n[8] * w[2]};
}

}  // namespace lutorix
