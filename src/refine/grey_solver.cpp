#include "refine/grey_solver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "refine/bounded_newton.h"

namespace lutorix {

namespace {

constexpr int kDriveNewtonSteps = 6;
constexpr int kTopNewtonSteps = 12;
// Forward-difference step of a drive, in drive levels: far below the
// spacing of the measured levels, far above the rounding of the model.
constexpr double kDriveDifference = 1e-3;
// The brightest-grey solver stops once its XYZ residual is below this share
// of the luminance, the drive solver once its L*a*b* residual is below
// kLabTolerance: both far below a ramp step.
constexpr double kRelativeTolerance = 1e-10;
constexpr double kLabTolerance = 1e-7;
// A brightest grey counts as found when its residual is below this share of
// its luminance: far below what any instrument resolves.
constexpr double kTopAcceptance = 1e-7;
// Where the target cannot be reached (a black tinted away from the target
// white, in the darkest levels), a miss in L* counts this many times a miss
// in a* or b*: the tint of the black is corrected as far as it goes without
// giving up the tone curve's steps.
constexpr double kLightnessWeight = 4.0;

ColorTriple Minus(const ColorTriple& a, const ColorTriple& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

ColorTriple Scaled(const ColorTriple& v, double factor) {
  return {v[0] * factor, v[1] * factor, v[2] * factor};
}

// The XYZ channel c adds above the black, at full drive.
ColorTriple AddedAtFull(const PanelModel& model, int c) {
  return Minus(model.ChannelXyz(c, model.FullLevel()), model.BlackXyz());
}

// The XYZ channel c adds above the black per cd/m2 it adds, at `drive`.
// Below the lowest measured level above black the added light is too faint
// to have a direction of its own, and the direction there is taken instead;
// a channel that adds nothing there takes its direction at full drive.
ColorTriple AddedDirection(const PanelModel& model, int c, double drive) {
  const double lowest = model.measurements().levels[1];
  ColorTriple added = Minus(model.ChannelXyz(c, std::max(drive, lowest)), model.BlackXyz());
  if (!(added[1] > 0)) added = AddedAtFull(model, c);
  return added[1] > 0 ? Scaled(added, 1.0 / added[1]) : ColorTriple{};
}

// The 3x3 matrix whose columns are the given vectors, row-major.
std::array<double, 9> Columns(const ColorTriple& a, const ColorTriple& b, const ColorTriple& c) {
  return {a[0], b[0], c[0], a[1], b[1], c[1], a[2], b[2], c[2]};
}

// The balance solution: the luminance each channel must add to the black to
// reach `target`, with the channels' light in its direction at `near`,
// turned into drives through the channels' responses.
ColorTriple BalanceDrive(const PanelModel& model, const ColorTriple& target,
                         const ColorTriple& near) {
  const std::array<double, 9> directions =
      Columns(AddedDirection(model, 0, near[0]), AddedDirection(model, 1, near[1]),
              AddedDirection(model, 2, near[2]));
  Vector3 added{};
  if (!Solve3(directions, Minus(target, model.BlackXyz()), &added)) return near;
  const double black = model.BlackXyz()[1];
  ColorTriple drive{};
  for (int c = 0; c < 3; ++c) {
    drive[c] =
        std::min(model.DriveForLuminance(c, black + std::max(added[c], 0.0)), model.FullLevel());
  }
  return drive;
}

// The luminance at which each channel, mixing with the others in their
// full-drive directions, would reach full drive on the way to `white`
// (infinite for a channel that the white does not need more of).
ColorTriple LinearLimits(const PanelModel& model, const ColorTriple& white) {
  const std::array<double, 9> full =
      Columns(AddedAtFull(model, 0), AddedAtFull(model, 1), AddedAtFull(model, 2));
  Vector3 perLuminance{}, forBlack{};
  ColorTriple limits{INFINITY, INFINITY, INFINITY};
  if (!Solve3(full, white, &perLuminance) || !Solve3(full, model.BlackXyz(), &forBlack)) {
    return limits;
  }
  // Share of full drive's light of channel c: Y * perLuminance[c] - forBlack[c].
  for (int c = 0; c < 3; ++c) {
    if (perLuminance[c] > 0) limits[c] = (1 + forBlack[c]) / perLuminance[c];
  }
  return limits;
}

// The brightest grey with channel `full` at full drive; true when the other
// two channels reach the chromaticity within their range.
bool TopWithChannelAtFull(const PanelModel& model, const ColorTriple& white, int full,
                          double estimate, BrightestGrey* top) {
  const int a = (full + 1) % 3, b = (full + 2) % 3;
  const double fullLevel = model.FullLevel();
  const auto driveOf = [&](const Vector3& u) {
    ColorTriple d{};
    d[full] = fullLevel;
    d[a] = u[0];
    d[b] = u[1];
    return d;
  };
  const Residual3 residual = [&](const Vector3& u) {
    return Minus(model.PredictXyz(driveOf(u)), Scaled(white, u[2]));
  };
  const double black = model.BlackXyz()[1];
  const ColorTriple start = SolveDrive(model, Scaled(white, estimate), Scaled(white, estimate),
                                       {fullLevel, fullLevel, fullLevel});
  Vector3 u{start[a], start[b], estimate};
  NewtonSettings settings;
  settings.lower = {0, 0, black};
  settings.upper = {fullLevel, fullLevel, 4 * estimate};
  settings.difference = {kDriveDifference, kDriveDifference, 1e-6 * estimate};
  settings.maxSteps = kTopNewtonSteps;
  settings.tolerance = kRelativeTolerance * estimate;
  const double miss = SolveBounded(residual, settings, &u);
  if (!(miss <= kTopAcceptance * u[2]) || !(u[2] > black)) return false;
  top->luminance = u[2];
  top->drive = driveOf(u);
  return true;
}

}  // namespace

ColorTriple XyzToLab(const ColorTriple& xyz, const ColorTriple& white) {
  // The CIE 1976 function: a cube root, straight below (6/29)^3.
  const auto f = [](double t) {
    constexpr double kEdge = 6.0 / 29.0;
    return t > kEdge * kEdge * kEdge ? std::cbrt(t) : t / (3 * kEdge * kEdge) + 4.0 / 29.0;
  };
  const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

ColorTriple SolveDrive(const PanelModel& model, const ColorTriple& target, const ColorTriple& white,
                       const ColorTriple& start) {
  ColorTriple drive = BalanceDrive(model, target, start);
  const double full = model.FullLevel();
  NewtonSettings settings;
  settings.lower = {0, 0, 0};
  settings.upper = {full, full, full};
  settings.difference = {kDriveDifference, kDriveDifference, kDriveDifference};
  settings.maxSteps = kDriveNewtonSteps;
  settings.tolerance = kLabTolerance;
  const ColorTriple wanted = XyzToLab(target, white);
  const Residual3 residual = [&](const Vector3& d) {
    ColorTriple miss = Minus(XyzToLab(model.PredictXyz(d), white), wanted);
    miss[0] *= kLightnessWeight;
    return miss;
  };
  SolveBounded(residual, settings, &drive);
  return drive;
}

bool FindBrightestGrey(Failure& failure, const PanelModel& model, const ColorTriple& white,
                       const std::string& profile, BrightestGrey* top) {
  const ColorTriple limits = LinearLimits(model, white);
  // The channel that runs out first on the linear estimate is tried first;
  // drift of the chromaticities with the level may make it another one.
  std::array<int, 3> order{0, 1, 2};
  std::sort(order.begin(), order.end(), [&](int p, int q) { return limits[p] < limits[q]; });
  const double estimate = limits[order[0]];
  if (!std::isfinite(estimate)) {
    return failure.Set("target white lies outside the panel's colours", profile);
  }
  for (int full : order) {
    if (TopWithChannelAtFull(model, white, full, estimate, top)) return true;
  }
  return failure.Set("target white lies outside the panel's colours", profile);
}

}  // namespace lutorix
