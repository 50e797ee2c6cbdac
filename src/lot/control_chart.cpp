#include "lot/control_chart.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace lutorix {

namespace {

struct Moments {
  std::size_t n = 0;
  double sum = 0;
  double mean() const { return n == 0 ? NAN : sum / static_cast<double>(n); }
};

Moments MomentsOf(const std::vector<double>& values) {
  Moments m;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    ++m.n;
    m.sum += v;
  }
  return m;
}

bool IsNumber(const std::string& word) {
  if (word.empty()) return false;
  char* end = nullptr;
  std::strtod(word.c_str(), &end);
  return *end == '\0';
}

bool IsComparison(const std::string& word) {
  return word == ">" || word == "<" || word == ">=" || word == "<=";
}

}  // namespace

const char* ShiftRuleName(ShiftRule rule) {
  switch (rule) {
    case ShiftRule::kBeyondThreeSigma:
      return "beyond 3 sigma";
    case ShiftRule::kTwoOfThreeBeyondTwo:
      return "2 of 3 beyond 2 sigma";
    case ShiftRule::kNineOnOneSide:
      return "9 on one side";
  }
  return "";
}

double Cpk(double mean, double sigma, const FigureLimits& limits) {
  if (!std::isfinite(mean) || !(sigma > 0) || !std::isfinite(sigma)) return NAN;
  double cpk = INFINITY;
  if (std::isfinite(limits.upper)) cpk = std::min(cpk, (limits.upper - mean) / (3 * sigma));
  if (std::isfinite(limits.lower)) cpk = std::min(cpk, (mean - limits.lower) / (3 * sigma));
  return std::isinf(cpk) ? NAN : cpk;
}

std::vector<RuleHit> ApplyShiftRules(const std::vector<double>& z) {
  std::vector<RuleHit> hits;
  std::vector<double> earlier;  // the means so far, lots without one passed over
  int run = 0;                  // the length of the current run on one side, signed
  for (std::size_t lot = 0; lot < z.size(); ++lot) {
    const double v = z[lot];
    if (std::isnan(v)) continue;
    if (std::fabs(v) > 3) hits.push_back({lot, ShiftRule::kBeyondThreeSigma});
    if (std::fabs(v) > 2) {
      const std::size_t from = earlier.size() >= 2 ? earlier.size() - 2 : 0;
      for (std::size_t k = from; k < earlier.size(); ++k) {
        if (std::fabs(earlier[k]) > 2 && (earlier[k] > 0) == (v > 0)) {
          hits.push_back({lot, ShiftRule::kTwoOfThreeBeyondTwo});
          break;
        }
      }
    }
    if (v > 0) {
      run = run > 0 ? run + 1 : 1;
    } else if (v < 0) {
      run = run < 0 ? run - 1 : -1;
    } else {
      run = 0;
    }
    if (std::abs(run) >= 9) hits.push_back({lot, ShiftRule::kNineOnOneSide});
    earlier.push_back(v);
  }
  return hits;
}

ControlChart MakeControlChart(const std::vector<std::vector<double>>& lots,
                              const FigureLimits& limits) {
  ControlChart chart;
  Moments all;
  std::vector<Moments> each;
  for (const std::vector<double>& lot : lots) {
    each.push_back(MomentsOf(lot));
    all.n += each.back().n;
    all.sum += each.back().sum;
  }
  chart.centre = all.mean();
  double squares = 0;
  std::size_t freedom = 0;
  for (std::size_t i = 0; i < lots.size(); ++i) {
    const double mean = each[i].mean();
    for (double v : lots[i]) {
      if (std::isfinite(v)) squares += (v - mean) * (v - mean);
    }
    if (each[i].n > 1) freedom += each[i].n - 1;
  }
  if (freedom > 0) chart.sigma = std::sqrt(squares / static_cast<double>(freedom));
  const bool spread = chart.sigma > 0;
  std::vector<double> z;
  for (const Moments& m : each) {
    ChartPoint point;
    point.n = m.n;
    point.mean = m.mean();
    double zi = NAN;
    if (spread && m.n > 0) {
      const double sigmaOfMean = chart.sigma / std::sqrt(static_cast<double>(m.n));
      point.lower = chart.centre - 3 * sigmaOfMean;
      point.upper = chart.centre + 3 * sigmaOfMean;
      zi = (point.mean - chart.centre) / sigmaOfMean;
    }
    z.push_back(zi);
    chart.points.push_back(point);
  }
  chart.hits = ApplyShiftRules(z);
  chart.cpk = Cpk(chart.centre, chart.sigma, limits);
  return chart;
}

std::vector<StationDrift> CheckStations(const std::vector<StationLotValues>& lots, double sigma) {
  std::vector<StationDrift> drifts;
  std::map<std::string, std::size_t> index;
  for (const StationLotValues& lot : lots) {
    if (index.emplace(lot.station, drifts.size()).second) drifts.push_back({lot.station, {}});
  }
  std::vector<Moments> each;
  for (const StationLotValues& lot : lots) each.push_back(MomentsOf(lot.values));
  const bool spread = sigma > 0 && std::isfinite(sigma);
  for (std::size_t t = 0; t < lots.size(); ++t) {
    StationDrift& drift = drifts[index[lots[t].station]];
    StationPoint point;
    point.lot = t;
    if (!drift.points.empty()) {
      point.cusumHigh = drift.points.back().cusumHigh;
      point.cusumLow = drift.points.back().cusumLow;
    }
    // The other stations' panels of the window, but for a station already
    // flagged before this lot: it is no longer a reference.
    Moments others;
    for (std::size_t j = t + 1 > kStationWindow ? t + 1 - kStationWindow : 0; j <= t; ++j) {
      const StationDrift& other = drifts[index[lots[j].station]];
      if (&other == &drift || other.flaggedAt < t) continue;
      others.n += each[j].n;
      others.sum += each[j].sum;
    }
    if (each[t].n > 0 && others.n > 0) {
      point.difference = each[t].mean() - others.mean();
      if (spread) {
        point.z = point.difference / (sigma * std::sqrt(1.0 / static_cast<double>(each[t].n) +
                                                        1.0 / static_cast<double>(others.n)));
        point.cusumHigh = std::max(0.0, point.cusumHigh + point.z - kCusumSlack);
        point.cusumLow = std::max(0.0, point.cusumLow - point.z - kCusumSlack);
        if (drift.flaggedAt == std::string::npos &&
            (point.cusumHigh > kCusumLimit || point.cusumLow > kCusumLimit)) {
          drift.flaggedAt = t;
          drift.high = point.cusumHigh > kCusumLimit;
        }
      }
    }
    drift.points.push_back(point);
  }
  return drifts;
}

std::vector<std::string> ReasonKinds(const std::string& reason) {
  std::vector<std::string> kinds;
  std::size_t start = 0;
  while (start < reason.size()) {
    std::size_t end = reason.find("; ", start);
    if (end == std::string::npos) end = reason.size();
    std::vector<std::string> words;
    for (std::size_t at = start; at < end;) {
      const std::size_t space = std::min(reason.find(' ', at), end);
      if (space > at) words.push_back(reason.substr(at, space - at));
      at = space + 1;
    }
    while (!words.empty() && (IsNumber(words.back()) || IsComparison(words.back()))) {
      words.pop_back();
    }
    std::string kind;
    for (const std::string& word : words) kind += (kind.empty() ? "" : " ") + word;
    if (!kind.empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
      kinds.push_back(kind);
    }
    start = end + 2;
  }
  return kinds;
}

std::vector<ParetoBar> MakePareto(const std::vector<std::string>& kinds) {
  std::map<std::string, std::size_t> counts;
  for (const std::string& kind : kinds) ++counts[kind];
  std::vector<ParetoBar> bars;
  for (const auto& [kind, count] : counts) bars.push_back({kind, count, 0});
  std::stable_sort(bars.begin(), bars.end(),
                   [](const ParetoBar& a, const ParetoBar& b) { return a.count > b.count; });
  std::size_t sum = 0;
  for (ParetoBar& bar : bars) {
    sum += bar.count;
    bar.cumulative = static_cast<double>(sum) / static_cast<double>(kinds.size());
  }
  return bars;
}

}  // namespace lutorix
