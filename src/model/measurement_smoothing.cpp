#include "model/measurement_smoothing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/reading_noise.h"
#include "model/small_linear.h"

namespace lutorix {

namespace {

// The degrees tried for each channel's fits: the luminance from a power law
// (a straight line in log-log) up to a cubic, the chromaticity from a
// constant up to a quadratic.
constexpr int kLowestLuminanceDegree = 1;
constexpr int kLuminanceDegree = 3;
constexpr int kChromaticityDegree = 2;
// A lower degree stands when the highest one lowers the weighted sum of
// squares by no more than this many times the scatter it leaves per
// coefficient dropped.
constexpr double kDegreeGain = 4.0;
// Steps of the joint fit of the channels with the grey ramp.
constexpr int kGreyIterations = 8;

ColorTriple Minus(const ColorTriple& a, const ColorTriple& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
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

// The readings of one channel as fitting points, each value with its
// expected spread.
struct Points {
  std::vector<double> t, u, logY, x, y;
  std::vector<double> spreadLogY, spreadX, spreadY;
  // The light above the black as X, Y, Z, and the spread of each.
  std::vector<ColorTriple> added, spreadAdded;
};

// Inverse squares of the spreads: the weights of a least-squares fit.
std::vector<double> Weights(const std::vector<double>& spread) {
  std::vector<double> w;
  for (double s : spread) w.push_back(1 / (s * s));
  return w;
}

Points ChannelPoints(const PanelMeasurements& m, int channel, const ColorTriple& black, const NoiseLevel& noise) {
  Points p;
  const double full = m.levels.back();
  const ColorTriple blackVariance = ReadingVariance(black, noise);
  const std::vector<Xyy>& ramp = m.ramps[static_cast<std::size_t>(channel)];
  for (std::size_t k = 1; k < m.levels.size(); ++k) {
    const ColorTriple total = XyyToXyz(ramp[k - 1]);
    const ColorTriple added = Minus(total, black);
    const double sum = added[0] + added[1] + added[2];
    if (!(added[1] > 0) || !(sum > 0) || !(m.levels[k] > 0)) continue;
    // The light above the black carries the noise of the reading and of
    // the black.
    ColorTriple v = ReadingVariance(total, noise);
    for (std::size_t i = 0; i < 3; ++i) v[i] += blackVariance[i];
    const double x = added[0] / sum, y = added[1] / sum;
    // x = X / (X + Y + Z): its change with each of X, Y, Z, and so for y.
    const double varX = ((1 - x) * (1 - x) * v[0] + x * x * (v[1] + v[2])) / (sum * sum);
    const double varY = ((1 - y) * (1 - y) * v[1] + y * y * (v[0] + v[2])) / (sum * sum);
    p.u.push_back(m.levels[k] / full);
    p.t.push_back(std::log(m.levels[k] / full));
    p.logY.push_back(std::log(added[1]));
    p.x.push_back(x);
    p.y.push_back(y);
    p.spreadLogY.push_back(std::sqrt(v[1]) / added[1]);
    p.spreadX.push_back(std::sqrt(varX));
    p.spreadY.push_back(std::sqrt(varY));
    p.added.push_back(added);
    p.spreadAdded.push_back({std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2])});
  }
  return p;
}

bool FollowsReadings(const ChannelFit& fit, const Points& p) {
  for (std::size_t i = 0; i < p.t.size(); ++i) {
    if (std::fabs(fit.LogLuminance(p.t[i]) - p.logY[i]) > kNoiseSpreads * p.spreadLogY[i] ||
        std::fabs(PolynomialValue(fit.x, p.u[i]) - p.x[i]) > kNoiseSpreads * p.spreadX[i] ||
        std::fabs(PolynomialValue(fit.y, p.u[i]) - p.y[i]) > kNoiseSpreads * p.spreadY[i]) {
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

// The weighted sum of squares of a polynomial fit's misses.
double ChiSquare(const std::vector<double>& t, const std::vector<double>& v,
                 const std::vector<double>& w, const std::vector<double>& c) {
  double sum = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double d = PolynomialValue(c, t[i]) - v[i];
    sum += w[i] * d * d;
  }
  return sum;
}

// The fit of the lowest degree from `lowest` up to `highest` that follows
// the values as well as the highest degree does, within the scatter the
// highest degree leaves (an F test on the readings' own scatter, not on the
// expected noise, which may be larger than the instrument's): a coefficient
// the readings do not call for carries only their noise, most of all at the
// ends of the levels, where the white is.
bool FitLowest(const std::vector<double>& t, const std::vector<double>& v,
               const std::vector<double>& w, int lowest, int highest,
               std::vector<double>* coefficients) {
  std::vector<std::vector<double>> fits(static_cast<std::size_t>(highest + 1));
  std::vector<double> chi(fits.size());
  for (int degree = lowest; degree <= highest; ++degree) {
    const std::size_t d = static_cast<std::size_t>(degree);
    if (!FitPolynomial(t, v, w, degree, &fits[d])) return false;
    chi[d] = ChiSquare(t, v, w, fits[d]);
  }
  const std::size_t top = static_cast<std::size_t>(highest);
  const double freedom = static_cast<double>(t.size()) - static_cast<double>(highest + 1);
  std::size_t chosen = top;
  if (freedom > 0) {
    const double scatter = chi[top] / freedom;
    for (std::size_t d = static_cast<std::size_t>(lowest); d < top; ++d) {
      if (chi[d] - chi[top] <= kDegreeGain * scatter * static_cast<double>(top - d)) {
        chosen = d;
        break;
      }
    }
  }
  *coefficients = std::move(fits[chosen]);
  return true;
}

bool FitChannel(const Points& p, const std::vector<double>& dense, ChannelFit* fit) {
  if (p.t.empty()) return false;
  ChannelFit f;
  f.lowest = p.t.front();
  if (!FitLowest(p.t, p.logY, Weights(p.spreadLogY), kLowestLuminanceDegree, kLuminanceDegree,
                 &f.luminance) ||
      !FitLowest(p.u, p.x, Weights(p.spreadX), 0, kChromaticityDegree, &f.x) ||
      !FitLowest(p.u, p.y, Weights(p.spreadY), 0, kChromaticityDegree, &f.y)) {
    return false;
  }
  if (!FollowsReadings(f, p) || !Rises(f, dense)) return false;
  *fit = std::move(f);
  return true;
}

// The coefficients of the three channel fits in one vector and back.
std::vector<double> Coefficients(const std::array<ChannelFit, 3>& fits) {
  std::vector<double> all;
  for (const ChannelFit& f : fits) {
    for (const std::vector<double>* part : {&f.luminance, &f.x, &f.y}) {
      all.insert(all.end(), part->begin(), part->end());
    }
  }
  return all;
}

void SetCoefficients(const std::vector<double>& all, std::array<ChannelFit, 3>* fits) {
  std::size_t at = 0;
  for (ChannelFit& f : *fits) {
    for (std::vector<double>* part : {&f.luminance, &f.x, &f.y}) {
      for (double& c : *part) c = all[at++];
    }
  }
}

// A grey-ramp reading as a fitting point: its level and XYZ, and the spread
// of each of X, Y, Z (the reading's and the black's).
struct GreyPoint {
  double u;
  ColorTriple xyz, spread;
};

std::vector<GreyPoint> GreyPoints(const PanelMeasurements& m, const ColorTriple& black, const NoiseLevel& noise) {
  std::vector<GreyPoint> points;
  const ColorTriple blackVariance = ReadingVariance(black, noise);
  const std::vector<Xyy>& ramp = m.ramps[kRampGrey];
  for (std::size_t k = 1; k < m.levels.size(); ++k) {
    const ColorTriple xyz = XyyToXyz(ramp[k - 1]);
    if (!(xyz[1] > 0) || !(m.levels[k] > 0)) continue;
    const ColorTriple v = ReadingVariance(xyz, noise);
    GreyPoint p{m.levels[k] / m.levels.back(), xyz, {}};
    for (std::size_t i = 0; i < 3; ++i) p.spread[i] = std::sqrt(v[i] + 4 * blackVariance[i]);
    points.push_back(p);
  }
  return points;
}

// Every reading's miss from the fits on X, Y and Z, in units of its spread
// (the noise of each of X, Y, Z is its own): each channel's light above the
// black, and the grey ramp's readings against the black plus the three
// channels' light.
std::vector<double> Misses(const std::array<ChannelFit, 3>& fits,
                           const std::array<Points, 3>& channels,
                           const std::vector<GreyPoint>& grey, const ColorTriple& black) {
  std::vector<double> misses;
  for (std::size_t c = 0; c < 3; ++c) {
    const Points& p = channels[c];
    for (std::size_t i = 0; i < p.t.size(); ++i) {
      const ColorTriple fitted = fits[c].Added(p.u[i]);
      for (std::size_t k = 0; k < 3; ++k) {
        misses.push_back((fitted[k] - p.added[i][k]) / p.spreadAdded[i][k]);
      }
    }
  }
  for (const GreyPoint& g : grey) {
    ColorTriple predicted = black;
    for (const ChannelFit& f : fits) {
      const ColorTriple added = f.Added(g.u);
      for (std::size_t i = 0; i < 3; ++i) predicted[i] += added[i];
    }
    for (std::size_t i = 0; i < 3; ++i) misses.push_back((predicted[i] - g.xyz[i]) / g.spread[i]);
  }
  return misses;
}

double SumOfSquares(const std::vector<double>& v) {
  double sum = 0;
  for (double d : v) sum += d * d;
  return sum;
}

// The three channel fits adjusted together to the channels' readings and
// the grey ramp's (Gauss-Newton from the fits of each channel alone, their
// degrees kept). With additive mixing, each grey reading is another reading
// of the sum of the three channels' light, the quantity the white is mixed
// from; taking them in cuts by about a third what the white's estimate
// carries of the noise. False, `fits` unchanged, when the readings do not
// come closer or a grey reading is off the channels' sum by more than its
// noise.
bool FitWithGrey(const std::array<Points, 3>& channels, const std::vector<GreyPoint>& grey,
                 const ColorTriple& black, std::array<ChannelFit, 3>* fits) {
  std::array<ChannelFit, 3> f = *fits;
  std::vector<double> theta = Coefficients(f);
  std::vector<double> misses = Misses(f, channels, grey, black);
  const double start = SumOfSquares(misses);
  double current = start;
  const std::size_t n = theta.size();
  for (int iteration = 0; iteration < kGreyIterations; ++iteration) {
    // Jacobian by forward differences, column by column.
    std::vector<std::vector<double>> columns(n);
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<double> moved = theta;
      const double h = 1e-7 * std::max(1.0, std::fabs(theta[j]));
      moved[j] += h;
      SetCoefficients(moved, &f);
      columns[j] = Misses(f, channels, grey, black);
      for (std::size_t i = 0; i < misses.size(); ++i) columns[j][i] = (columns[j][i] - misses[i]) / h;
    }
    std::vector<double> normal(n * n), right(n);
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = 0; b < n; ++b) {
        double sum = 0;
        for (std::size_t i = 0; i < misses.size(); ++i) sum += columns[a][i] * columns[b][i];
        normal[a * n + b] = sum;
      }
      double sum = 0;
      for (std::size_t i = 0; i < misses.size(); ++i) sum -= columns[a][i] * misses[i];
      right[a] = sum;
    }
    std::vector<double> step;
    if (!SolveSmallSystem(n, normal, right, &step)) break;
    std::vector<double> next = theta;
    for (std::size_t j = 0; j < n; ++j) next[j] += step[j];
    SetCoefficients(next, &f);
    std::vector<double> nextMisses = Misses(f, channels, grey, black);
    const double sum = SumOfSquares(nextMisses);
    if (!(sum < current)) break;
    const bool settled = current - sum < 1e-9 * current;
    theta = std::move(next);
    misses = std::move(nextMisses);
    current = sum;
    if (settled) break;
  }
  if (!(current < start)) return false;
  // A panel that does not mix additively: its grey readings are not the sum
  // of its channels' and say nothing more about them.
  const std::size_t greyFrom = misses.size() - 3 * grey.size();
  for (std::size_t i = greyFrom; i < misses.size(); ++i) {
    if (!(std::fabs(misses[i]) <= kNoiseSpreads)) return false;
  }
  SetCoefficients(theta, &f);
  *fits = std::move(f);
  return true;
}

std::vector<double> DenseLevels(double full) {
  std::vector<double> levels;
  for (double level = 0; level < full; level += 1) levels.push_back(level);
  levels.push_back(full);
  return levels;
}

}  // namespace

bool SmoothMeasurements(Failure& failure, const PanelMeasurements& measured,
                        PanelMeasurements* smoothed) {
  PanelModel checked;  // the readings as they are must make a model first
  if (!PanelModel::Build(failure, measured, &checked)) return false;
  PanelMeasurements estimated = measured;
  const NoiseLevel noise = FitNoise(measured);
  const ColorTriple black = EstimateBlack(measured, noise);
  if (black[1] > 0) estimated.black = XyzToXyy(black);
  PanelModel model;
  if (!PanelModel::Build(failure, estimated, &model)) return false;
  PanelMeasurements out;
  out.levels = DenseLevels(model.FullLevel());
  out.black = estimated.black;
  std::array<Points, 3> points;
  std::array<ChannelFit, 3> fits;
  std::array<bool, 3> fitted{};
  for (int c = 0; c < 3; ++c) {
    points[c] = ChannelPoints(measured, c, model.BlackXyz(), noise);
    fitted[c] = FitChannel(points[c], out.levels, &fits[c]);
  }
  if (fitted[0] && fitted[1] && fitted[2]) {
    std::array<ChannelFit, 3> joint = fits;
    if (FitWithGrey(points, GreyPoints(measured, model.BlackXyz(), noise), model.BlackXyz(), &joint) &&
        std::all_of(joint.begin(), joint.end(), [&](const ChannelFit& f) {
          const std::size_t c = static_cast<std::size_t>(&f - joint.data());
          return FollowsReadings(f, points[c]) && Rises(f, out.levels);
        })) {
      fits = joint;
    }
  }
  std::array<std::vector<ColorTriple>, 3> added;
  for (int c = 0; c < 3; ++c) {
    for (std::size_t k = 1; k < out.levels.size(); ++k) {
      const double level = out.levels[k];
      added[c].push_back(fitted[c] ? fits[c].Added(level / model.FullLevel())
                                   : Minus(model.ChannelXyz(c, level), model.BlackXyz()));
    }
  }
  const ColorTriple base = model.BlackXyz();
  for (std::size_t k = 0; k + 1 < out.levels.size(); ++k) {
    ColorTriple grey = base;
    for (int c = 0; c < 3; ++c) {
      const ColorTriple reading = {base[0] + added[c][k][0], base[1] + added[c][k][1],
                                   base[2] + added[c][k][2]};
      out.ramps[static_cast<std::size_t>(c)].push_back(XyzToXyy(reading));
      for (int i = 0; i < 3; ++i) grey[i] += added[c][k][i];
    }
    out.ramps[kRampGrey].push_back(XyzToXyy(grey));
  }
  *smoothed = std::move(out);
  return true;
}

bool BuildFittedModel(Failure& failure, const PanelMeasurements& measured, PanelModel* model) {
  PanelMeasurements smoothed;
  return SmoothMeasurements(failure, measured, &smoothed) &&
         PanelModel::Build(failure, smoothed, model, &measured);
}

}  // namespace lutorix
