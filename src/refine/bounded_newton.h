// A small solver for three equations in three unknowns, each unknown held in
// its own range: damped Newton steps with a Jacobian taken by forward
// differences. An unknown that a step would push past its bound is held at
// the bound and the others solve the system in the least-squares sense, so
// the answer is the nearest reachable one when the exact one lies outside
// the ranges.
#pragma once

#include <array>
#include <functional>

namespace lutorix {

using Vector3 = std::array<double, 3>;

// The three equations: the residual at the unknowns; zero at the solution.
using Residual3 = std::function<Vector3(const Vector3&)>;

struct NewtonSettings {
  Vector3 lower{};       // bounds of the unknowns
  Vector3 upper{};       //
  Vector3 difference{};  // forward-difference step of each unknown (> 0)
  int maxSteps = 8;
  double tolerance = 0;  // residual norm at which the solution is good enough
};

// Length of a vector.
double Norm3(const Vector3& v);

// Solves the 3x3 system a * x = b (`a` row-major). False when singular.
bool Solve3(const std::array<double, 9>& a, const Vector3& b, Vector3* x);

// Improves `u` (taken into its bounds first) in place and returns the
// residual norm there. The residual never grows from step to step.
double SolveBounded(const Residual3& residual, const NewtonSettings& settings, Vector3* u);

}  // namespace lutorix
