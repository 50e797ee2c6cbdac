#include "model/monotone_curve.h"

#include <algorithm>
#include <cmath>

namespace lutorix {

namespace {

// The slope at an end knot from the two stretches beside it (h0 and d0 the
// width and the secant slope of the end stretch), held to the end stretch's
// direction and to at most three times its secant, so the end stretch does
// not overshoot either.
double EndSlope(double h0, double h1, double d0, double d1) {
  const double m = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
  if ((m > 0) != (d0 > 0) || d0 == 0) return 0.0;
  if ((d0 > 0) != (d1 > 0) && std::fabs(m) > 3 * std::fabs(d0)) return 3 * d0;
  return m;
}

}  // namespace

MonotoneCurve::MonotoneCurve(std::vector<Knot> knots) : knots_(std::move(knots)) {
  const std::size_t n = knots_.size();
  slopes_.assign(n, 0.0);
  if (n < 2) return;
  std::vector<double> width(n - 1), secant(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    width[k] = knots_[k + 1].x - knots_[k].x;
    secant[k] = (knots_[k + 1].y - knots_[k].y) / width[k];
  }
  if (n == 2) {
    slopes_[0] = slopes_[1] = secant[0];
    return;
  }
  // Interior knots: 0 at a local extremum or a flat neighbour, otherwise a
  // weighted harmonic mean of the two secants (never above three times the
  // smaller one, which keeps both stretches monotone).
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const double a = secant[k - 1], b = secant[k];
    if (a * b <= 0) continue;
    const double w1 = 2 * width[k] + width[k - 1];
    const double w2 = width[k] + 2 * width[k - 1];
    slopes_[k] = (w1 + w2) / (w1 / a + w2 / b);
  }
  slopes_[0] = EndSlope(width[0], width[1], secant[0], secant[1]);
  slopes_[n - 1] = EndSlope(width[n - 2], width[n - 3], secant[n - 2], secant[n - 3]);
}

double MonotoneCurve::ValueInStretch(std::size_t k, double x) const {
  const Knot& a = knots_[k];
  const Knot& b = knots_[k + 1];
  const double h = b.x - a.x;
  const double t = (x - a.x) / h;
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * a.y + (t3 - 2 * t2 + t) * h * slopes_[k] +
         (-2 * t3 + 3 * t2) * b.y + (t3 - t2) * h * slopes_[k + 1];
}

double MonotoneCurve::Value(double x) const {
  if (knots_.empty()) return 0.0;
  if (!(x > knots_.front().x)) return knots_.front().y;  // NaN lands here too
  if (x >= knots_.back().x) return knots_.back().y;
  const auto after = std::upper_bound(knots_.begin(), knots_.end(), x,
                                      [](double v, const Knot& knot) { return v < knot.x; });
  return ValueInStretch(static_cast<std::size_t>(after - knots_.begin()) - 1, x);
}

double MonotoneCurve::Inverse(double y) const {
  if (knots_.empty()) return 0.0;
  if (!(y > knots_.front().y)) return knots_.front().x;
  // Every stretch lies between its end values, so the first stretch whose
  // end reaches y holds the answer, and the curve rises through it.
  for (std::size_t k = 0; k + 1 < knots_.size(); ++k) {
    if (knots_[k + 1].y < y) continue;
    double lo = knots_[k].x, hi = knots_[k + 1].x;
    for (int i = 0; i < 64 && lo < hi; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (mid <= lo || mid >= hi) break;
      (ValueInStretch(k, mid) < y ? lo : hi) = mid;
    }
    return hi;
  }
  const auto top = std::max_element(knots_.begin(), knots_.end(),
                                    [](const Knot& a, const Knot& b) { return a.y < b.y; });
  return top->x;
}

}  // namespace lutorix
