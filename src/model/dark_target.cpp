#include "model/dark_target.h"

#include <algorithm>
#include <cmath>

#include "model/small_linear.h"

namespace lutorix {

namespace {

// The roll-off spans this many times the inputs whose white is out of reach.
constexpr double kSpanFactor = 2.0;

// The light each channel adds above the black per cd/m2 near black: the
// columns of the matrix that turns the channels' luminances into XYZ.
// The lowest measured level above black stands for "near black".
std::vector<double> DarkDirections(const PanelModel& model) {
  const double level = model.readings().levels[1];
  std::vector<double> columns(9, 0.0);
  for (int c = 0; c < 3; ++c) {
    const std::array<double, 2> xy = model.Chromaticity(c, level);
    const ColorTriple unit = XyyToXyz({xy[0], xy[1], 1.0});
    for (std::size_t i = 0; i < 3; ++i) columns[3 * i + static_cast<std::size_t>(c)] = unit[i];
  }
  return columns;
}

// The smallest share of the black's tint that brings the target at
// luminance `y` within the panel's colours (0 when the white is within
// reach, 1 when no share does). `directions` is the elimination of
// DarkDirections, null when that matrix is singular.
double ShareNeeded(const SmallElimination* directions, const ColorTriple& white,
                   const ColorTriple& black, double y) {
  if (directions == nullptr) return 0;
  // Each channel's light at share g is (1 - g) a + g b: a for the white
  // target, b for the black plus white light.
  const double above = y - black[1];
  double a[3] = {y * white[0] - black[0], y * white[1] - black[1], y * white[2] - black[2]};
  double b[3] = {above * white[0], above * white[1], above * white[2]};
  if (!directions->Solve(a) || !directions->Solve(b)) return 0;
  double share = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    if (a[c] >= 0) continue;
    share = b[c] > a[c] ? std::max(share, -a[c] / (b[c] - a[c])) : 1;
  }
  return std::min(share, 1.0);
}

}  // namespace

std::vector<double> BlackTintShares(const PanelModel& model, const ColorTriple& white,
                                    const std::vector<double>& luminance) {
  const std::size_t n = luminance.size();
  std::vector<double> needed(n, 0.0), shares(n, 0.0);
  if (n < 2) return shares;
  // One elimination of the directions serves every input.
  SmallElimination directions;
  const bool solvable = directions.Reduce(3, DarkDirections(model));
  const ColorTriple black = model.BlackXyz();
  std::size_t highest = 0;  // the highest input out of reach
  for (std::size_t i = 1; i < n; ++i) {
    needed[i] = ShareNeeded(solvable ? &directions : nullptr, white, black, luminance[i]);
    if (needed[i] > 0) highest = i;
  }
  shares[0] = 1;
  if (highest == 0) return shares;
  const double span = std::min(kSpanFactor * static_cast<double>(highest + 1),
                               static_cast<double>(n - 1));
  const auto shape = [&](std::size_t i) {
    const double t = 1 - static_cast<double>(i) / span;
    return t > 0 ? t * t : 0.0;
  };
  double scale = 0;
  for (std::size_t i = 1; i <= highest; ++i) {
    if (shape(i) > 0) scale = std::max(scale, needed[i] / shape(i));
  }
  for (std::size_t i = 1; i < n; ++i) shares[i] = std::min(1.0, scale * shape(i));
  return shares;
}

ColorTriple DarkTarget(const PanelModel& model, const ColorTriple& white, double luminance,
                       double share) {
  const ColorTriple black = model.BlackXyz();
  ColorTriple target{};
  for (std::size_t i = 0; i < 3; ++i) {
    target[i] = luminance * white[i] + share * (black[i] - black[1] * white[i]);
  }
  return target;
}

}  // namespace lutorix
