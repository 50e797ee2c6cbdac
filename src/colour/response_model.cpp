// The response model of the panel's primaries: how much light each channel
// gives for a ramp value, and which ramp value gives a wanted luminance.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "colour/cubic_spline.h"
#include "colour/gamma_calculator.h"
#include "core/reference.h"

namespace lutorix {

namespace {

// Luminance may exceed the next entry's by this much (in the unit of the
// measurements) and still count as reached there.
constexpr double kLuminanceTolerance = 1e-4;

// A neighbouring pair of response-map entries: ramp values r1 < r2 with the
// luminances y1, y2 they produce.
struct ResponsePair {
  double r1, y1, r2, y2;
};

// The first neighbouring pair, in ramp-value order, for which `accept` holds;
// `entries` is a response map or a list of its (ramp value, luminance) pairs.
template <typename Entries, typename Accept>
bool FindPair(const Entries& entries, Accept accept, ResponsePair& found) {
  if (entries.empty()) return false;
  auto first = entries.begin();
  for (auto second = std::next(first); second != entries.end(); first = second, ++second) {
    const ResponsePair pair{first->first, first->second, second->first, second->second};
    if (accept(pair)) {
      found = pair;
      return true;
    }
  }
  return false;
}

// The first neighbouring pair with r1 <= ramp <= r2, found by a search of the
// ramp values instead of a walk through them (every point of every ramp is
// predicted): the pair ending at the first entry not below `ramp`, or, when
// that is the first entry, the pair starting there if `ramp` is its value.
bool FindBracket(const std::map<double, double>& map, double ramp, ResponsePair& found) {
  auto second = map.lower_bound(ramp);
  if (second == map.begin() && second != map.end()) ++second;
  if (second == map.end() || second == map.begin()) return false;
  const auto first = std::prev(second);
  if (!(first->first <= ramp && ramp <= second->first)) return false;
  found = {first->first, first->second, second->first, second->second};
  return true;
}

}  // namespace

void CGammaCalculator::AnalyzeResponse() {
  levelRamp = ReferenceCurvesFor(scale).linearFull;
  const Curve* const measured[3] = {&measurements.lumaRed, &measurements.lumaGreen,
                                    &measurements.lumaBlue};

  for (int c = 0; c < 3; ++c) {
    responseCurves[c].clear();
    if (measured[c]->size() < 2) continue;
    CCubicSpline spline = MakeNaturalSpline(*measured[c]);
    for (double x = 0; x <= scale.inputMax; x += 1.0) {
      const double y = spline.Evaluate(x);
      responseCurves[c].push_back({x, y < 0 ? 0 : y});
    }
  }

  for (int c = 0; c < 3; ++c) {
    const Curve& knots = *measured[c];
    if (knots.empty()) continue;
    const double top = knots.back().y;
    for (const CurvePoint& p : knots) {
      normalizedKnots[c].push_back({p.x / scale.inputMax, p.y / top});
    }
    if (knots.size() < 2) continue;
    // u is accumulated, so sample k stands for drive level k.
    CCubicSpline spline = MakeNaturalSpline(normalizedKnots[c]);
    const double step = 1.0 / scale.inputMax;
    normalizedResponses[c].clear();
    for (double u = 0.0; u <= 1.0; u += step) {
      double y = spline.Evaluate(u);
      if (y < 0) y = 0;
      if (y > 1) y = 1;
      normalizedResponses[c].push_back({u, y});
    }
  }

  for (int c = 0; c < 3; ++c) {
    const std::size_t n = std::min(levelRamp.size(), responseCurves[c].size());
    for (std::size_t x = 0; x < n; ++x) responseMaps[c][levelRamp[x].y] = responseCurves[c][x].y;
  }
}

void CGammaCalculator::PredictLuminance(const Curve& curve, Curve& out, int channel) const {
  out.clear();
  const std::map<double, double>& map = responseMaps[channel];
  if (map.empty()) return;
  out.push_back({0, map.begin()->second});
  // The first point always maps to black; the others are interpolated on the
  // pair of map entries around their ramp value. A point outside the map's
  // range (only a NaN can be, after RejectOutliers) is left out.
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const CurvePoint& p = curve[i];
    ResponsePair pair{};
    if (!FindBracket(map, p.y, pair)) continue;
    const double s = (pair.y2 - pair.y1) / (pair.r2 - pair.r1);
    out.push_back({p.x, (pair.y2 - pair.r2 * s) + p.y * s});
  }
}

namespace {

// The ramp value that gives `luminance` on a channel with these response
// entries (a map, or a list of its pairs); 0 when no pair brackets it.
template <typename Entries>
double Invert(const Entries& entries, double luminance) {
  ResponsePair pair{};
  const auto brackets = [luminance](const ResponsePair& q) {
    return (q.y1 <= luminance && luminance <= q.y2) ||
           std::fabs(luminance - q.y2) < kLuminanceTolerance;
  };
  if (!FindPair(entries, brackets, pair)) return 0;
  // On a flat stretch every ramp value of the pair gives this luminance:
  // take the lowest.
  if (pair.y1 == pair.y2) return pair.r1;
  const double s = (pair.y2 - pair.y1) / (pair.r2 - pair.r1);
  return (luminance - (pair.y2 - s * pair.r2)) / s;
}

}  // namespace

double CGammaCalculator::InvertResponse(double luminance, int channel) const {
  return Invert(responseMaps[channel], luminance);
}

void CGammaCalculator::BuildTargetCurve(const Curve& luminance, Curve& out, int channel,
                                        double exponent) const {
  out.clear();
  if (luminance.empty()) return;
  // Every knot inverts through the whole response: walked once, as a list.
  const std::vector<std::pair<double, double>> entries(responseMaps[channel].begin(),
                                                       responseMaps[channel].end());
  // Targets run on the grid levels from black to the top luminance.
  const double black = luminance.front().y;
  const double range = luminance.back().y - black;
  out.push_back({scale.grid[0], scale.grid[0]});
  for (std::size_t i = 1; i < luminance.size() && i < kLevelCount; ++i) {
    const double level = scale.grid[i];
    const double target = std::pow(level / scale.inputMax, exponent) * range + black;
    out.push_back({level, NearestRampValue(Invert(entries, target))});
  }
}

}  // namespace lutorix
