// The statistics of a production line over its lots, as pure functions of
// the panels' figures:
//
// - the X-bar chart of a figure: each lot's mean in time order, the centre
//   line (the mean of all panels) and the 3-sigma control limits of a lot's
//   mean, centre +- 3 sigma / sqrt(n) for a lot of n panels, where sigma is
//   the spread within the lots (the pooled standard deviation: the square
//   root of the sum of (n - 1) s^2 over the lots over the sum of n - 1), so
//   that a shift between lots stands out against the panels' own spread;
// - the shift rules on the lot means: a mean beyond 3 sigma, two of three
//   in a row beyond 2 sigma on one side, nine in a row on one side of the
//   centre line;
// - Cpk against the figure's limits: the distance of the centre line to the
//   nearer limit in units of 3 sigma (with one limit, that side's);
// - the station check: for each lot of a station, its mean minus the mean
//   of the other stations' panels in the lots around it, in units of its
//   own spread, summed in a two-sided CUSUM that flags a station drifting
//   from the others;
// - the Pareto of failure reasons.
//
// A value that is not finite (a figure not defined, a contrast without
// black) is left out.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace lutorix {

// The limits a figure must keep; an infinite one is no limit.
struct FigureLimits {
  double lower = -INFINITY;
  double upper = INFINITY;
};

// One lot's mean on the chart.
struct ChartPoint {
  std::size_t n = 0;   // the lot's panels with a finite value
  double mean = NAN;   // NaN when n is 0
  double lower = NAN;  // the control limits of a mean of n panels
  double upper = NAN;
};

enum class ShiftRule {
  kBeyondThreeSigma,     // the mean beyond a control limit
  kTwoOfThreeBeyondTwo,  // two of three means in a row beyond 2 sigma, on one side
  kNineOnOneSide,        // nine means in a row on one side of the centre line
};

// "beyond 3 sigma", "2 of 3 beyond 2 sigma", "9 on one side".
const char* ShiftRuleName(ShiftRule rule);

// A rule that fired, at the lot (its index) that completed it.
struct RuleHit {
  std::size_t lot = 0;
  ShiftRule rule = ShiftRule::kBeyondThreeSigma;
};

struct ControlChart {
  double centre = NAN;  // the mean over every panel
  double sigma = NAN;   // the pooled spread within the lots; NaN without two panels in a lot
  std::vector<ChartPoint> points;  // one per lot, in the order given
  std::vector<RuleHit> hits;       // in the order of their lots
  double cpk = NAN;                // NaN with no finite limit or no spread
};

// The chart of one figure: `lots[i]` the values of the i-th lot's panels,
// the lots in time order.
ControlChart MakeControlChart(const std::vector<std::vector<double>>& lots,
                              const FigureLimits& limits);

// The rules on standardised means, z = (mean - centre) / (sigma / sqrt(n)),
// NaN for a lot without a mean (passed over: the runs go on across it).
std::vector<RuleHit> ApplyShiftRules(const std::vector<double>& z);

// Cpk of a process of mean `mean` and spread `sigma` against `limits`.
double Cpk(double mean, double sigma, const FigureLimits& limits);

// The station check's settings, in units of a difference's own spread: the
// slack k each step subtracts and the decision interval h. With k = 0.5 and
// h = 8 a station that keeps with the others raises a flag about once in
// 9,600 of its lots (a line of 20 lots at three stations checks some 40
// station lots on x and y: about one line in 240 shows a false flag, where
// h = 6 would flag one in 30), one off by 2 sigma after some 6 of its lots
// on average, by 3 sigma after some 3.5, by 5 after 2.
constexpr double kCusumSlack = 0.5;
constexpr double kCusumLimit = 8.0;
// The lots around a station's lot whose other stations' panels it is
// compared with: the lot itself and the lots before it, this many in all.
constexpr std::size_t kStationWindow = 6;

struct StationLotValues {
  std::string station;
  std::vector<double> values;  // one figure of the lot's panels
};

// One lot of the station against the others.
struct StationPoint {
  std::size_t lot = 0;      // the lot's index in the line
  double difference = NAN;  // the station's mean minus the others'
  double z = NAN;           // difference over its spread; NaN without others
  double cusumHigh = 0;     // the CUSUM sums after this lot
  double cusumLow = 0;
};

struct StationDrift {
  std::string station;
  std::vector<StationPoint> points;  // the station's lots in time order
  // The first lot (its index in the line) at which a sum passed the limit;
  // npos when none did.
  std::size_t flaggedAt = std::string::npos;
  bool high = false;  // the drift's side when flagged: above the others
};

// Every station of the line, in the order of their first lots. The spread
// of a difference comes from `sigma`, the figure's spread within the lots.
std::vector<StationDrift> CheckStations(const std::vector<StationLotValues>& lots, double sigma);

// The kinds of limit a verdict's reason names, its parts ("; " between
// them) without their figures: "white ΔE2000 3.02 > 3.00; contrast 250 <
// 300" gives "white ΔE2000" and "contrast"; each kind once.
std::vector<std::string> ReasonKinds(const std::string& reason);

struct ParetoBar {
  std::string reason;
  std::size_t count = 0;
  double cumulative = 0;  // the share of all counts up to this bar, 0..1
};

// The kinds by how often they occur in `kinds`, most often first (ties by
// name).
std::vector<ParetoBar> MakePareto(const std::vector<std::string>& kinds);

}  // namespace lutorix
