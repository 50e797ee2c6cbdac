// Dense linear systems of a few unknowns (the solver's 3x3 steps, the
// normal equations of small least-squares fits).
#pragma once

#include <vector>

namespace lutorix {

// The elimination of one n x n matrix (row-major) with partial pivoting,
// kept to solve it for many right-hand sides: each Solve does on its b the
// operations SolveSmallSystem does, in the same order, and so gives the same
// answer to the last bit.
class SmallElimination {
 public:
  // False when the matrix is singular (or not n x n).
  bool Reduce(std::size_t n, std::vector<double> a);
  // Solves for the right-hand side `b` (n values), replaced by the answer.
  // False, `b` then undefined, when the answer is not finite.
  bool Solve(double* b) const;

 private:
  std::size_t n_ = 0;
  std::vector<double> a_;             // the matrix after elimination
  std::vector<double> factors_;       // factors_[n * col + row]: row less factor x col
  std::vector<std::size_t> pivots_;   // the row swapped with each column's row
};

// Solves a * x = b for n unknowns (`a` row-major, n x n) by elimination
// with partial pivoting. False, `x` unchanged, when the system is singular
// or the answer is not finite.
bool SolveSmallSystem(std::size_t n, std::vector<double> a, std::vector<double> b,
                      std::vector<double>* x);

// The coefficients c[0..degree] of the polynomial sum c[k] t^k that fits
// the points (t[i], v[i]) with weights w[i] best in the least-squares
// sense. False when there are not more points of positive weight than
// coefficients, or the fit is degenerate.
bool FitPolynomial(const std::vector<double>& t, const std::vector<double>& v,
                   const std::vector<double>& w, int degree, std::vector<double>* coefficients);

// The polynomial's value at t.
double PolynomialValue(const std::vector<double>& coefficients, double t);

}  // namespace lutorix
