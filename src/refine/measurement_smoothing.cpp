#include "refine/measurement_smoothing.h"

#include <cmath>
#include <vector>

#include "refine/small_linear.h"

namespace lutorix {

namespace {

constexpr int kLuminanceDegree = 3;
constexpr int kChromaticityDegree = 2;
// Readings whose light is at least this share the channel's own are the
// ones a fit must follow; in darker ones the black's noise dominates.
constexpr double kBrightShare = 0.5;

ColorTriple Minus(const ColorTriple& a, const ColorTriple& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Xyy XyzToXyy(const ColorTriple& xyz) {
  const double sum = xyz[0] + xyz[1] + xyz[2];
  if (!(sum > 0) || !(xyz[1] > 0)) return {0.0, 0.0, 0.0};
  return {xyz[0] / sum, xyz[1] / sum, xyz[1]};
}

// One channel's light above the black as fitted: luminance
// exp(luminance(ln u)) and chromaticity (x(u), y(u)) at u = level / full.
struct ChannelFit {
  std::vector<double> luminance, x, y;
  double lowest = 0;  // ln u of the lowest level fitted; below it the log-log line goes on straight

  double LogLuminance(double t) const {
    if (t >= lowest) return PolynomialValue(luminance, t);
    // The slope of the cubic at the lowest level, continued as a power law.
    double slope = 0;
    for (std::size_t k = 1; k < luminance.size(); ++k) {
      slope += static_cast<double>(k) * luminance[k] * std::pow(lowest, static_cast<double>(k - 1));
    }
    return PolynomialValue(luminance, lowest) + slope * (t - lowest);
  }

  ColorTriple Added(double u) const {
    if (!(u > 0)) return {0.0, 0.0, 0.0};
    return XyyToXyz(
        {PolynomialValue(x, u), PolynomialValue(y, u), std::exp(LogLuminance(std::log(u)))});
  }
};

// The readings of one channel as fitting points.
struct Points {
  std::vector<double> t, u, logY, x, y, weight;
  std::vector<bool> bright;
};

Points ChannelPoints(const PanelMeasurements& m, int channel, const ColorTriple& black) {
  Points p;
  const double full = m.levels.back();
  const std::vector<Xyy>& ramp = m.ramps[static_cast<std::size_t>(channel)];
  for (std::size_t k = 1; k < m.levels.size(); ++k) {
    const ColorTriple total = XyyToXyz(ramp[k - 1]);
    const ColorTriple added = Minus(total, black);
    const double sum = added[0] + added[1] + added[2];
    if (!(added[1] > 0) || !(sum > 0) || !(m.levels[k] > 0)) continue;
    const double share = added[1] / total[1];
    p.u.push_back(m.levels[k] / full);
    p.t.push_back(std::log(m.levels[k] / full));
    p.logY.push_back(std::log(added[1]));
    p.x.push_back(added[0] / sum);
    p.y.push_back(added[1] / sum);
    p.weight.push_back(share * share);
    p.bright.push_back(share >= kBrightShare);
  }
  return p;
}

bool FollowsReadings(const ChannelFit& fit, const Points& p) {
  for (std::size_t i = 0; i < p.t.size(); ++i) {
    if (!p.bright[i]) continue;
    if (std::fabs(fit.LogLuminance(p.t[i]) - p.logY[i]) > kSmoothingLuminanceTolerance ||
        std::fabs(PolynomialValue(fit.x, p.u[i]) - p.x[i]) > kSmoothingChromaticityTolerance ||
        std::fabs(PolynomialValue(fit.y, p.u[i]) - p.y[i]) > kSmoothingChromaticityTolerance) {
      return false;
    }
  }
  return true;
}

// True when the fit's luminance rises at every level of `levels` above 0.
bool Rises(const ChannelFit& fit, const std::vector<double>& levels) {
  double previous = -INFINITY;
  for (double level : levels) {
    if (!(level > 0)) continue;
    const double v = fit.LogLuminance(std::log(level / levels.back()));
    if (!(v > previous)) return false;
    previous = v;
  }
  return true;
}

bool FitChannel(const PanelMeasurements& m, int channel, const ColorTriple& black,
                const std::vector<double>& dense, ChannelFit* fit) {
  const Points p = ChannelPoints(m, channel, black);
  if (p.t.empty()) return false;
  ChannelFit f;
  f.lowest = p.t.front();
  if (!FitPolynomial(p.t, p.logY, p.weight, kLuminanceDegree, &f.luminance) ||
      !FitPolynomial(p.u, p.x, p.weight, kChromaticityDegree, &f.x) ||
      !FitPolynomial(p.u, p.y, p.weight, kChromaticityDegree, &f.y)) {
    return false;
  }
  if (!FollowsReadings(f, p) || !Rises(f, dense)) return false;
  *fit = std::move(f);
  return true;
}

std::vector<double> DenseLevels(double full) {
  std::vector<double> levels;
  for (double level = 0; level < full; level += 1) levels.push_back(level);
  levels.push_back(full);
  return levels;
}

}  // namespace

bool SmoothMeasurements(const PanelMeasurements& measured, PanelMeasurements* smoothed) {
  PanelModel model;
  if (!PanelModel::Build(measured, &model)) return false;
  const ColorTriple black = model.BlackXyz();
  PanelMeasurements out;
  out.levels = DenseLevels(model.FullLevel());
  out.black = measured.black;
  std::array<std::vector<ColorTriple>, 3> added;
  for (int c = 0; c < 3; ++c) {
    ChannelFit fit;
    const bool fitted = FitChannel(measured, c, black, out.levels, &fit);
    for (std::size_t k = 1; k < out.levels.size(); ++k) {
      const double level = out.levels[k];
      added[c].push_back(fitted ? fit.Added(level / model.FullLevel())
                                : Minus(model.ChannelXyz(c, level), black));
    }
  }
  for (std::size_t k = 0; k + 1 < out.levels.size(); ++k) {
    ColorTriple grey = black;
    for (int c = 0; c < 3; ++c) {
      const ColorTriple reading = {black[0] + added[c][k][0], black[1] + added[c][k][1],
                                   black[2] + added[c][k][2]};
      out.ramps[static_cast<std::size_t>(c)].push_back(XyzToXyy(reading));
      for (int i = 0; i < 3; ++i) grey[i] += added[c][k][i];
    }
    out.ramps[kRampGrey].push_back(XyzToXyy(grey));
  }
  *smoothed = std::move(out);
  return true;
}

}  // namespace lutorix
