#include "refine/bounded_newton.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/small_linear.h"

namespace lutorix {

namespace {

// The ridge added to the normal equations, relative to their trace: it keeps
// a step defined when an unknown has no effect at the current point (a
// channel at zero drive, where the panel's response is flat) and changes a
// well-posed step by far less than the solver's tolerance.
constexpr double kRelativeRidge = 1e-12;

// Halvings of a step before the solver gives up on improving.
constexpr int kMaxHalvings = 12;

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// The least-squares step over the unknowns not held: minimises
// |J * delta + f| with delta = 0 for held unknowns. False when every
// unknown is held or the equations are degenerate.
bool StepFor(const std::array<double, 9>& jacobian, const Vector3& f,
             const std::array<bool, 3>& held, Vector3* delta) {
  std::vector<std::size_t> free;
  for (std::size_t j = 0; j < 3; ++j) {
    if (!held[j]) free.push_back(j);
  }
  const std::size_t n = free.size();
  if (n == 0) return false;
  // Normal equations J'J delta = -J'f over the free unknowns.
  std::vector<double> normal(n * n, 0.0), rhs(n, 0.0);
  double trace = 0;
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      for (std::size_t i = 0; i < 3; ++i) {
        normal[n * a + b] += jacobian[3 * i + free[a]] * jacobian[3 * i + free[b]];
      }
    }
    for (std::size_t i = 0; i < 3; ++i) rhs[a] -= jacobian[3 * i + free[a]] * f[i];
    trace += normal[n * a + a];
  }
  if (!(trace > 0) || !std::isfinite(trace)) return false;
  for (std::size_t a = 0; a < n; ++a) normal[n * a + a] += kRelativeRidge * trace;
  std::vector<double> solved;
  if (!SolveSmallSystem(n, normal, rhs, &solved)) return false;
  *delta = Vector3{};
  for (std::size_t a = 0; a < n; ++a) (*delta)[free[a]] = solved[a];
  return true;
}

// df_i/du_j by a forward difference (backward at the upper bound).
std::array<double, 9> Jacobian(const Residual3& residual, const NewtonSettings& s, const Vector3& u,
                               const Vector3& f) {
  std::array<double, 9> jacobian{};
  for (int j = 0; j < 3; ++j) {
    const double h = u[j] + s.difference[j] > s.upper[j] ? -s.difference[j] : s.difference[j];
    Vector3 moved = u;
    moved[j] += h;
    const Vector3 g = residual(moved);
    for (int i = 0; i < 3; ++i) jacobian[3 * i + j] = (g[i] - f[i]) / h;
  }
  return jacobian;
}

}  // namespace

double Norm3(const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

bool Solve3(const std::array<double, 9>& a, const Vector3& b, Vector3* x) {
  std::vector<double> solved;
  if (!SolveSmallSystem(3, {a.begin(), a.end()}, {b.begin(), b.end()}, &solved)) return false;
  *x = {solved[0], solved[1], solved[2]};
  return true;
}

double SolveBounded(const Residual3& residual, const NewtonSettings& s, Vector3* u) {
  for (int j = 0; j < 3; ++j) (*u)[j] = Clamp((*u)[j], s.lower[j], s.upper[j]);
  Vector3 f = residual(*u);
  double norm = Norm3(f);
  for (int step = 0; step < s.maxSteps && norm > s.tolerance; ++step) {
    const std::array<double, 9> jacobian = Jacobian(residual, s, *u, f);
    std::array<bool, 3> held{};
    Vector3 delta{};
    if (!StepFor(jacobian, f, held, &delta)) break;
    // Unknowns at a bound that the step pushes outward stay there; the
    // others take the step that is best without them.
    bool anyHeld = false;
    for (int j = 0; j < 3; ++j) {
      held[j] = ((*u)[j] <= s.lower[j] && delta[j] < 0) || ((*u)[j] >= s.upper[j] && delta[j] > 0);
      anyHeld = anyHeld || held[j];
    }
    if (anyHeld && !StepFor(jacobian, f, held, &delta)) break;
    bool improved = false;
    double t = 1;
    for (int k = 0; k < kMaxHalvings && !improved; ++k, t *= 0.5) {
      Vector3 v;
      for (int j = 0; j < 3; ++j) v[j] = Clamp((*u)[j] + t * delta[j], s.lower[j], s.upper[j]);
      const Vector3 g = residual(v);
      const double n = Norm3(g);
      if (n < norm) {
        *u = v;
        f = g;
        norm = n;
        improved = true;
      }
    }
    if (!improved) break;
  }
  return norm;
}

}  // namespace lutorix
