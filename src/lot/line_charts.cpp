#include "lot/line_charts.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/text_columns.h"
#include "lot/lot_results.h"

namespace lutorix {

namespace {

using Json = nlohmann::ordered_json;

const ProfileMetrics* FindProfile(const PanelResult& result, const std::string& profile) {
  for (const ProfileMetrics& m : result.profiles) {
    if (m.profile == profile) return &m;
  }
  return nullptr;
}

// The charted figures: each one's value on a panel (NaN when the panel
// lacks it) and its limits.
struct ChartedFigure {
  const char* figure;
  const char* title;
  int decimals;
  double (*value)(const PanelResult& result, const ProfileMetrics* m);
  FigureLimits (*limits)(const ProfileTolerances& t, double targetGamma);
};

const ChartedFigure kFigures[] = {
    {"white_x", "white x", 5,
     [](const PanelResult& r, const ProfileMetrics*) { return r.native.white[0]; },
     [](const ProfileTolerances&, double) { return FigureLimits{}; }},
    {"white_y", "white y", 5,
     [](const PanelResult& r, const ProfileMetrics*) { return r.native.white[1]; },
     [](const ProfileTolerances&, double) { return FigureLimits{}; }},
    {"gamma_50", "gamma at 50 %", 3,
     [](const PanelResult&, const ProfileMetrics* m) { return m ? m->gammaAt50 : NAN; },
     [](const ProfileTolerances& t, double target) {
       return FigureLimits{target - t.gammaAt50, target + t.gammaAt50};
     }},
    {"mean_grey_delta_e2000",
     "mean grey \xCE\x94"
     "E2000",
     3, [](const PanelResult&, const ProfileMetrics* m) { return m ? m->meanGreyDeltaE : NAN; },
     [](const ProfileTolerances& t, double) {
       return FigureLimits{-INFINITY, t.meanGreyDeltaE};
     }},
    {"contrast", "contrast", 1,
     [](const PanelResult&, const ProfileMetrics* m) { return m ? m->contrast : NAN; },
     [](const ProfileTolerances& t, double) {
       return FigureLimits{t.minContrast > 0 ? t.minContrast : -INFINITY, INFINITY};
     }},
};
constexpr std::size_t kStationFigures = 2;  // the white's x and y

// A finite number, else null.
Json Number(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

}  // namespace

LineCharts MakeLineCharts(const std::vector<StoredLot>& lots, const LotTolerances& tolerances,
                          const std::string& profile) {
  LineCharts line;
  line.profile = profile;
  const ProfileTolerances limits = tolerances.For(profile);
  double targetGamma = NAN;
  std::vector<std::vector<std::vector<double>>> values(
      std::size(kFigures), std::vector<std::vector<double>>(lots.size()));
  std::vector<std::string> kinds;
  for (std::size_t i = 0; i < lots.size(); ++i) {
    LineLot shown;
    shown.name = lots[i].name;
    shown.station = lots[i].run.station.name;
    shown.started = lots[i].run.started;
    for (const LotPanelRecord& record : lots[i].records) {
      const PanelResult& result = record.result;
      ++shown.panels;
      switch (PanelVerdict(result, tolerances)) {
        case Verdict::kPass:
          ++shown.pass;
          break;
        case Verdict::kRetest:
          ++shown.retest;
          break;
        case Verdict::kFail:
          ++shown.fail;
          break;
        case Verdict::kError:
          ++shown.error;
          break;
      }
      if (!result.calibrated) {
        kinds.push_back("not calibrated");
        continue;
      }
      std::vector<std::string> panelKinds;
      for (const ProfileMetrics& m : result.profiles) {
        for (const std::string& kind : ReasonKinds(Judge(m, tolerances.For(m.profile)).reason)) {
          if (std::find(panelKinds.begin(), panelKinds.end(), kind) == panelKinds.end())
            panelKinds.push_back(kind);
        }
      }
      kinds.insert(kinds.end(), panelKinds.begin(), panelKinds.end());
      const ProfileMetrics* m = FindProfile(result, profile);
      if (m && std::isnan(targetGamma)) targetGamma = m->targetGamma;
      for (std::size_t f = 0; f < std::size(kFigures); ++f) {
        values[f][i].push_back(kFigures[f].value(result, m));
      }
    }
    line.lots.push_back(shown);
  }
  for (std::size_t f = 0; f < std::size(kFigures); ++f) {
    const ChartedFigure& figure = kFigures[f];
    const FigureLimits figureLimits = figure.limits(limits, targetGamma);
    line.charts.push_back({figure.figure, figure.title, figure.decimals, figureLimits,
                           MakeControlChart(values[f], figureLimits)});
    if (f < kStationFigures) {
      std::vector<StationLotValues> byStation;
      for (std::size_t i = 0; i < lots.size(); ++i) {
        byStation.push_back({line.lots[i].station, values[f][i]});
      }
      line.stations.push_back(
          {figure.figure, figure.title, CheckStations(byStation, line.charts.back().chart.sigma)});
    }
  }
  line.pareto = MakePareto(kinds);
  return line;
}

bool StationFlagged(const LineCharts& line) {
  for (const StationCheck& check : line.stations) {
    for (const StationDrift& drift : check.stations) {
      if (drift.flaggedAt != std::string::npos) return true;
    }
  }
  return false;
}

std::vector<std::string> SignalTexts(const LineCharts& line) {
  std::vector<std::string> texts;
  for (const FigureChart& chart : line.charts) {
    for (const ShiftRule rule : {ShiftRule::kBeyondThreeSigma, ShiftRule::kTwoOfThreeBeyondTwo,
                                 ShiftRule::kNineOnOneSide}) {
      std::string lots;
      for (const RuleHit& hit : chart.chart.hits) {
        if (hit.rule == rule) lots += (lots.empty() ? "" : ", ") + line.lots[hit.lot].name;
      }
      if (!lots.empty()) {
        texts.push_back(std::string(chart.title) + ": " + ShiftRuleName(rule) + " at " + lots);
      }
    }
  }
  return texts;
}

std::string LineChartsText(const LineCharts& line) {
  std::size_t panels = 0;
  for (const LineLot& lot : line.lots) panels += lot.panels;
  std::string text = "Line: " + std::to_string(line.lots.size()) + " lots, " +
                     std::to_string(panels) + " panels; gamma, mean grey and contrast of " +
                     line.profile + "\n";
  TextTable lots = {{"lot", "started", "station", "panels", "pass", "retest", "fail", "error"}};
  for (const FigureChart& chart : line.charts) lots[0].push_back(chart.title);
  for (std::size_t i = 0; i < line.lots.size(); ++i) {
    const LineLot& lot = line.lots[i];
    std::vector<std::string> row = {lot.name,
                                    OrDash(lot.started),
                                    OrDash(lot.station),
                                    std::to_string(lot.panels),
                                    std::to_string(lot.pass),
                                    std::to_string(lot.retest),
                                    std::to_string(lot.fail),
                                    std::to_string(lot.error)};
    for (const FigureChart& chart : line.charts) {
      row.push_back(ShownNumber(chart.chart.points[i].mean, chart.decimals));
    }
    lots.push_back(row);
  }
  text += AlignedColumns(lots, "  ");
  text +=
      "\nControl charts (lot means; sigma the spread within the lots, limits centre +- 3 "
      "sigma / sqrt(panels)):\n";
  TextTable charts = {
      {"figure", "centre", "sigma", "lower limit", "upper limit", "Cpk", "signals"}};
  for (const FigureChart& chart : line.charts) {
    const ControlChart& c = chart.chart;
    charts.push_back({chart.title, ShownNumber(c.centre, chart.decimals),
                      ShownNumber(c.sigma, chart.decimals + 1),
                      ShownNumber(chart.limits.lower, chart.decimals),
                      ShownNumber(chart.limits.upper, chart.decimals), ShownNumber(c.cpk, 2),
                      std::to_string(c.hits.size())});
  }
  text += AlignedColumns(charts, "  ");
  for (const std::string& signal : SignalTexts(line)) text += "  signal: " + signal + "\n";
  text +=
      "\nStations against the others (CUSUM of the difference in its own sigmas, flag "
      "above " +
      ShownNumber(kCusumLimit, 1) + "):\n";
  TextTable stations = {{"figure", "station", "lots", "last difference", "flagged"}};
  for (const StationCheck& check : line.stations) {
    for (const StationDrift& drift : check.stations) {
      double last = NAN;
      for (const StationPoint& point : drift.points) {
        if (!std::isnan(point.difference)) last = point.difference;
      }
      const bool flagged = drift.flaggedAt != std::string::npos;
      stations.push_back({check.title, OrDash(drift.station), std::to_string(drift.points.size()),
                          ShownNumber(last, 5),
                          flagged ? std::string(drift.high ? "above" : "below") +
                                        " the others from lot " + line.lots[drift.flaggedAt].name
                                  : "no"});
    }
  }
  text += AlignedColumns(stations, "  ");
  text += "\nFailure reasons (panels):\n";
  if (line.pareto.empty()) return text + "  none\n";
  TextTable pareto = {{"reason", "panels", "cumulative"}};
  for (const ParetoBar& bar : line.pareto) {
    pareto.push_back(
        {bar.reason, std::to_string(bar.count), ShownNumber(100 * bar.cumulative, 1) + " %"});
  }
  return text + AlignedColumns(pareto, "  ");
}

std::string LineChartsJson(const LineCharts& line) {
  Json out;
  out["profile"] = line.profile;
  out["sigma"] = "pooled standard deviation within the lots";
  Json lots = Json::array();
  for (const LineLot& lot : line.lots) {
    lots.push_back({{"lot", lot.name},
                    {"started", lot.started},
                    {"station", lot.station},
                    {"panels", lot.panels},
                    {"pass", lot.pass},
                    {"retest", lot.retest},
                    {"fail", lot.fail},
                    {"error", lot.error}});
  }
  out["lots"] = lots;
  Json charts = Json::array();
  for (const FigureChart& chart : line.charts) {
    const ControlChart& c = chart.chart;
    Json points = Json::array();
    for (const ChartPoint& p : c.points) {
      points.push_back({{"panels", p.n},
                        {"mean", Number(p.mean)},
                        {"lower_control_limit", Number(p.lower)},
                        {"upper_control_limit", Number(p.upper)}});
    }
    Json signals = Json::array();
    for (const RuleHit& hit : c.hits) {
      signals.push_back({{"lot", line.lots[hit.lot].name}, {"rule", ShiftRuleName(hit.rule)}});
    }
    charts.push_back({{"figure", chart.figure},
                      {"centre", Number(c.centre)},
                      {"sigma", Number(c.sigma)},
                      {"lower_limit", Number(chart.limits.lower)},
                      {"upper_limit", Number(chart.limits.upper)},
                      {"cpk", Number(c.cpk)},
                      {"points", points},
                      {"signals", signals}});
  }
  out["charts"] = charts;
  Json stations = Json::array();
  for (const StationCheck& check : line.stations) {
    for (const StationDrift& drift : check.stations) {
      Json points = Json::array();
      for (const StationPoint& p : drift.points) {
        points.push_back({{"lot", line.lots[p.lot].name},
                          {"difference", Number(p.difference)},
                          {"z", Number(p.z)},
                          {"cusum_high", p.cusumHigh},
                          {"cusum_low", p.cusumLow}});
      }
      const bool flagged = drift.flaggedAt != std::string::npos;
      stations.push_back(
          {{"figure", check.figure},
           {"station", drift.station},
           {"flagged_at", flagged ? Json(line.lots[drift.flaggedAt].name) : Json(nullptr)},
           {"side", flagged ? Json(drift.high ? "above" : "below") : Json(nullptr)},
           {"points", points}});
    }
  }
  out["stations"] = stations;
  Json pareto = Json::array();
  for (const ParetoBar& bar : line.pareto) {
    pareto.push_back(
        {{"reason", bar.reason}, {"panels", bar.count}, {"cumulative", bar.cumulative}});
  }
  out["pareto"] = pareto;
  out["station_flagged"] = StationFlagged(line);
  // A name that is not UTF-8 (a folder's bytes) is shown with U+FFFD.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace lutorix
