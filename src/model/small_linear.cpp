#include "model/small_linear.h"

#include <cmath>
#include <utility>

namespace lutorix {

bool SmallElimination::Reduce(std::size_t n, std::vector<double> a) {
  if (a.size() != n * n) return false;
  std::vector<double> factors(n * n, 0.0);
  std::vector<std::size_t> pivots(n);
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < n; ++row) {
      if (std::fabs(a[n * row + col]) > std::fabs(a[n * pivot + col])) pivot = row;
    }
    if (!(std::fabs(a[n * pivot + col]) > 0)) return false;
    pivots[col] = pivot;
    if (pivot != col) {
      for (std::size_t k = 0; k < n; ++k) std::swap(a[n * col + k], a[n * pivot + k]);
    }
    for (std::size_t row = col + 1; row < n; ++row) {
      const double factor = a[n * row + col] / a[n * col + col];
      for (std::size_t k = col; k < n; ++k) a[n * row + k] -= factor * a[n * col + k];
      factors[n * col + row] = factor;
    }
  }
  n_ = n;
  a_ = std::move(a);
  factors_ = std::move(factors);
  pivots_ = std::move(pivots);
  return true;
}

bool SmallElimination::Solve(double* b) const {
  const std::size_t n = n_;
  for (std::size_t col = 0; col < n; ++col) {
    if (pivots_[col] != col) std::swap(b[col], b[pivots_[col]]);
    for (std::size_t row = col + 1; row < n; ++row) b[row] -= factors_[n * col + row] * b[col];
  }
  // b[row] is read once more before it is replaced by its answer.
  for (std::size_t row = n; row-- > 0;) {
    double sum = b[row];
    for (std::size_t k = row + 1; k < n; ++k) sum -= a_[n * row + k] * b[k];
    b[row] = sum / a_[n * row + row];
    if (!std::isfinite(b[row])) return false;
  }
  return true;
}

bool SolveSmallSystem(std::size_t n, std::vector<double> a, std::vector<double> b,
                      std::vector<double>* x) {
  SmallElimination elimination;
  if (b.size() != n || !elimination.Reduce(n, std::move(a)) || !elimination.Solve(b.data())) {
    return false;
  }
  *x = std::move(b);
  return true;
}

bool FitPolynomial(const std::vector<double>& t, const std::vector<double>& v,
                   const std::vector<double>& w, int degree, std::vector<double>* coefficients) {
  if (degree < 0 || t.size() != v.size() || t.size() != w.size()) return false;
  const std::size_t n = static_cast<std::size_t>(degree) + 1;
  std::size_t used = 0;
  std::vector<double> normal(n * n, 0.0), rhs(n, 0.0), powers(n);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!(w[i] > 0)) continue;
    ++used;
    powers[0] = 1;
    for (std::size_t k = 1; k < n; ++k) powers[k] = powers[k - 1] * t[i];
    for (std::size_t r = 0; r < n; ++r) {
      rhs[r] += w[i] * powers[r] * v[i];
      for (std::size_t c = 0; c < n; ++c) normal[n * r + c] += w[i] * powers[r] * powers[c];
    }
  }
  if (used <= n) return false;
  return SolveSmallSystem(n, normal, rhs, coefficients);
}

double PolynomialValue(const std::vector<double>& coefficients, double t) {
  double value = 0;
  for (std::size_t k = coefficients.size(); k-- > 0;) value = value * t + coefficients[k];
  return value;
}

}  // namespace lutorix
