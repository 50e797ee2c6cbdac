// The interpolator every curve of the program passes through: a list of knots
// (drive level, value) becomes a value at any drive level. All callers use the
// natural cubic spline (second derivative zero at both ends).
#pragma once

#include <cstdint>
#include <vector>

#include "core/run_state.h"

namespace lutorix {

// One piece of the spline: for t = X - x the value is ((a*t + b)*t + c)*t + d.
struct SplineSegment {
  double x;
  double a;
  double b;
  double c;
  double d;
};

class CCubicSpline {
 public:
  // Boundary-condition kinds (leftBoundary, rightBoundary).
  static constexpr int32_t kFixedSlope = 0;      // first derivative = the end's value
  static constexpr int32_t kFixedCurvature = 1;  // second derivative = the end's value
  static constexpr int32_t kParabolicEnd = 2;    // second derivative = the neighbour's
  // Interpolation kinds.
  static constexpr int32_t kLinear = 0;
  static constexpr int32_t kCubic = 1;

  // Copies the knots; natural cubic configuration, not yet built.
  explicit CCubicSpline(const Curve& knots);

  // Sorts and de-duplicates the knots and computes the segments. Throws
  // std::runtime_error("Spline requires at least 2 points") below two knots.
  void Build();

  // The value at x; builds first when needed. Throws
  // std::runtime_error("Unknown BC") at or beyond an end whose boundary kind
  // is not one of the three above.
  double Evaluate(double x);

  // Public state: whoever changes a knot or a boundary field sets built = false.
  Curve points;
  std::vector<SplineSegment> segments;
  std::vector<double> secondDerivatives;
  bool built = false;
  int32_t leftBoundary = kFixedCurvature;
  int32_t rightBoundary = kFixedCurvature;
  double leftValue = 0.0;
  double rightValue = 0.0;
  int32_t kind = kCubic;

 private:
  void SortAndSeparateKnots();
  void BuildLinear();
  void BuildCubic();
  double EvaluateLeft(double x) const;
  double EvaluateRight(double x) const;
  double EvaluateInside(double x) const;
};

// A spline through `knots` in the configuration every caller uses: natural
// cubic (both ends FixedCurvature with value 0).
CCubicSpline MakeNaturalSpline(const Curve& knots);

// The solution of S*m = r for a square system (rows of S in row-major order,
// n*n values) through the explicit inverse of S, formed by LU factorisation
// with partial pivoting. A singular S gives non-finite values.
std::vector<double> SolveByInverse(std::vector<double> s, const std::vector<double>& r);

}  // namespace lutorix
