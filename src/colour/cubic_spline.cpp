#include "colour/cubic_spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace lutorix {

namespace {

// Two knots at the same level are separated by moving the second one ten
// machine epsilons (relative) away from zero, or to 10 epsilon when at 0.
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kZeroNudge = 2.220446049250313e-15;

}  // namespace

CCubicSpline::CCubicSpline(const Curve& knots) : points(knots) {}

CCubicSpline MakeNaturalSpline(const Curve& knots) {
  CCubicSpline spline(knots);
  spline.leftBoundary = spline.rightBoundary = CCubicSpline::kFixedCurvature;
  spline.leftValue = spline.rightValue = 0.0;
  spline.built = false;
  return spline;
}

void CCubicSpline::Build() {
  if (points.size() < 2) throw std::runtime_error("Spline requires at least 2 points");
  SortAndSeparateKnots();
  if (kind == kLinear) {
    BuildLinear();
  } else {
    BuildCubic();
  }
  built = true;
}

void CCubicSpline::SortAndSeparateKnots() {
  const auto byLevelThenValue = [](const CurvePoint& p, const CurvePoint& q) {
    return p.x < q.x || (p.x == q.x && p.y < q.y);
  };
  for (;;) {
    std::sort(points.begin(), points.end(), byLevelThenValue);
    std::size_t i = 1;
    while (i < points.size() && points[i].x != points[i - 1].x) ++i;
    if (i == points.size()) return;
    double& x = points[i].x;
    x = x == 0.0 ? kZeroNudge : x * kEpsilon * 10 + x;
  }
}

void CCubicSpline::BuildLinear() {
  segments.clear();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const CurvePoint& p = points[i];
    const CurvePoint& q = points[i + 1];
    segments.push_back({p.x, 0.0, 0.0, (q.y - p.y) / (q.x - p.x), p.y});
  }
}

void CCubicSpline::BuildCubic() {
  const std::size_t n = points.size();
  const auto x = [this](std::size_t i) { return points[i].x; };
  const auto y = [this](std::size_t i) { return points[i].y; };
  const auto h = [&](std::size_t i) { return x(i + 1) - x(i); };

  std::vector<double> s(n * n, 0.0);
  std::vector<double> r(n, 0.0);
  const auto at = [&](std::size_t row, std::size_t col) -> double& { return s[row * n + col]; };
  for (std::size_t j = 1; j + 1 < n; ++j) {
    at(j, j - 1) = h(j - 1);
    at(j, j) = 2 * ((x(j + 1) - x(j)) + (x(j) - x(j - 1)));
    at(j, j + 1) = h(j);
    r[j] = 6 * ((y(j + 1) - y(j)) / h(j) - (y(j) - y(j - 1)) / h(j - 1));
  }
  switch (leftBoundary) {
    case kFixedSlope:
      at(0, 0) = 2 * h(0);
      at(0, 1) = h(0);
      r[0] = ((y(1) - y(0)) / h(0) - leftValue) * 6;
      break;
    case kFixedCurvature:
      at(0, 0) = 1;
      r[0] = leftValue;
      break;
    case kParabolicEnd:
      at(0, 0) = 1;
      at(0, 1) = -1;
      r[0] = 0;
      break;
    default:
      break;
  }
  const std::size_t last = n - 1;
  switch (rightBoundary) {
    case kFixedSlope:
      at(last, last) = 2 * h(last - 1);
      at(last, last - 1) = h(last - 1);
      r[last] = 6 * (rightValue - (y(last) - y(last - 1)) / h(last - 1));
      break;
    case kFixedCurvature:
      at(last, last) = 1;
      r[last] = rightValue;
      break;
    case kParabolicEnd:
      at(last, last) = 1;
      at(last, last - 1) = -1;
      r[last] = 0;
      break;
    default:
      break;
  }

  secondDerivatives = SolveByInverse(std::move(s), r);
  const std::vector<double>& m = secondDerivatives;
  segments.clear();
  for (std::size_t j = 0; j < last; ++j) {
    const double hj = h(j);
    segments.push_back({x(j), (m[j + 1] - m[j]) / (hj * 6), m[j] * 0.5,
                        (y(j + 1) - y(j)) / hj - (m[j + 1] * hj) / 6 - (hj * m[j]) / 3, y(j)});
  }
}

double CCubicSpline::Evaluate(double x) {
  if (!built) Build();
  if (x <= points.front().x) return EvaluateLeft(x);
  if (x >= points.back().x) return EvaluateRight(x);
  return EvaluateInside(x);
}

// Beyond the ends the spline continues as a quadratic q*dx^2 + slope*dx; the
// two end slopes are deliberately not mirror images of each other.
double CCubicSpline::EvaluateLeft(double x) const {
  const double dx = x - points[0].x;
  if (leftBoundary == kFixedSlope) return leftValue * dx + points[0].y;
  if (kind == kLinear) return segments.front().c * dx + points[0].y;
  const std::vector<double>& m = secondDerivatives;
  const double h0 = points[1].x - points[0].x;
  const double slope = (points[1].y - points[0].y) / h0 - ((m[1] + 0.5 * m[0]) * (2 * h0)) / 6;
  double q;
  if (leftBoundary == kFixedCurvature) {
    q = leftValue;
  } else if (leftBoundary == kParabolicEnd) {
    q = m[0];
  } else {
    throw std::runtime_error("Unknown BC");
  }
  return (dx * dx * q + slope * dx) + points[0].y;
}

double CCubicSpline::EvaluateRight(double x) const {
  const std::size_t last = points.size() - 1;
  const double dx = x - points[last].x;
  if (kind == kLinear) {
    if (rightBoundary == kFixedSlope) return rightValue * dx + points[last].y;
    return segments.back().c * dx + points[last].y;
  }
  const std::vector<double>& m = secondDerivatives;
  const double h = points[last].x - points[last - 1].x;
  const double slope =
      ((2 * m[last] + m[last - 1]) * (2 * h)) / 6 + (points[last].y - points[last - 1].y) / h;
  switch (rightBoundary) {
    case kFixedSlope:
      return rightValue * dx + points[last].y;
    case kFixedCurvature:
      return (dx * dx * rightValue + slope * dx) + points[last].y;
    case kParabolicEnd:
      return (dx * dx * m[last] + slope * dx) + points[last].y;
    default:
      throw std::runtime_error("Unknown BC");
  }
}

// Strictly inside the knot range: the first segment whose interval holds x
// (a knot between two segments belongs to the left one); the last segment
// is taken without a test.
double CCubicSpline::EvaluateInside(double x) const {
  std::size_t j = 0;
  while (j + 1 < segments.size() && !(segments[j].x <= x && x <= points[j + 1].x)) ++j;
  const SplineSegment& g = segments[j];
  const double t = x - g.x;
  return ((g.a * t + g.b) * t + g.c) * t + g.d;
}

std::vector<double> SolveByInverse(std::vector<double> s, const std::vector<double>& r) {
  const std::size_t n = r.size();
  const auto at = [&](std::size_t row, std::size_t col) -> double& { return s[row * n + col]; };
  // A spline's system is tridiagonal: most products below are of a zero,
  // and a - 0 * b is a itself while b is finite and a is not -0. No -0 can
  // arise in the entries updated (a - p is -0 only where a is -0), so with
  // none in S the zero products are left out where their other factor is
  // finite, which keeps every value as the full elimination gives it.
  const bool noNegativeZero =
      std::none_of(s.begin(), s.end(), [](double v) { return v == 0 && std::signbit(v); });
  const auto finite = [](const double* begin, const double* end) {
    return std::all_of(begin, end, [](double v) { return std::isfinite(v); });
  };

  // In-place LU with partial pivoting; on a tie the upper row stays pivot.
  std::vector<std::size_t> swaps(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t pivot = i;
    for (std::size_t row = i + 1; row < n; ++row) {
      if (std::fabs(at(row, i)) > std::fabs(at(pivot, i))) pivot = row;
    }
    swaps[i] = pivot;
    if (pivot != i) {
      for (std::size_t col = 0; col < n; ++col) std::swap(at(i, col), at(pivot, col));
    }
    const double diagonal = at(i, i);
    if (diagonal == 0.0) continue;  // singular: the substitution yields non-finite values
    const double reciprocal = 1.0 / diagonal;
    for (std::size_t row = i + 1; row < n; ++row) at(row, i) *= reciprocal;
    const bool skipZeros = noNegativeZero && finite(&at(i, i) + 1, &at(i, 0) + n);
    for (std::size_t row = i + 1; row < n; ++row) {
      if (skipZeros && at(row, i) == 0) continue;
      for (std::size_t col = i + 1; col < n; ++col) at(row, col) -= at(row, i) * at(i, col);
    }
  }

  // The rows past which column k of the lower factor is all zero, and before
  // which column k of the upper factor is.
  std::vector<std::size_t> lowerEnd(n), upperBegin(n);
  for (std::size_t k = 0; k < n; ++k) {
    lowerEnd[k] = k + 1;
    for (std::size_t row = k + 1; row < n; ++row) {
      if (at(row, k) != 0) lowerEnd[k] = row + 1;
    }
    upperBegin[k] = k;
    for (std::size_t row = k; row-- > 0;) {
      if (at(row, k) != 0) upperBegin[k] = row;
    }
  }

  // Inverse: the identity with the row swaps applied, then solved column by
  // column against the unit lower and the upper factor.
  std::vector<double> inverse(n * n, 0.0);
  const auto inv = [&](std::size_t row, std::size_t col) -> double& {
    return inverse[row * n + col];
  };
  for (std::size_t i = 0; i < n; ++i) inv(i, i) = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (swaps[i] == i) continue;
    for (std::size_t col = 0; col < n; ++col) std::swap(inv(i, col), inv(swaps[i], col));
  }
  for (std::size_t col = 0; col < n; ++col) {
    for (std::size_t k = 0; k < n; ++k) {
      const double t = inv(k, col);
      const std::size_t end = noNegativeZero && std::isfinite(t) ? lowerEnd[k] : n;
      for (std::size_t row = k + 1; row < end; ++row) inv(row, col) -= at(row, k) * t;
    }
    for (std::size_t k = n; k-- > 0;) {
      const double t = inv(k, col) /= at(k, k);
      const std::size_t begin = noNegativeZero && std::isfinite(t) ? upperBegin[k] : 0;
      for (std::size_t row = begin; row < k; ++row) inv(row, col) -= at(row, k) * t;
    }
  }

  std::vector<double> m(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    double sum = 0.0;
    for (std::size_t j = 0; j < n; ++j) sum += inv(i, j) * r[j];
    m[i] = sum;
  }
  return m;
}

}  // namespace lutorix
