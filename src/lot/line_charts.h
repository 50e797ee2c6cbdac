// The control charts of a production line: its lots (stored_lot.h) in the
// order they started, charted on five figures of their calibrated panels
// (the native white's x and y as the instrument read it; the gamma at 50 %,
// the mean grey CIEDE2000 and the contrast of one profile), each lot's
// station checked against the other stations on the white's x and y, and
// the Pareto of failure reasons over every panel; the statistics are those
// of control_chart.h. Composed as text, as JSON, and as a section of
// lot.html (line_chart_page.cpp).
#pragma once

#include <string>
#include <vector>

#include "lot/control_chart.h"
#include "lot/stored_lot.h"
#include "lot/tolerances.h"

namespace lutorix {

struct LineLot {
  std::string name;     // the output folder's own name
  std::string station;  // as its station file named it; "" for none
  std::string started;
  std::size_t panels = 0, pass = 0, retest = 0, fail = 0,
              error = 0;  // under the charts' tolerances
};

struct FigureChart {
  const char* figure;  // "white_x", "white_y", "gamma_50", "mean_grey_delta_e2000", "contrast"
  const char* title;   // "white x", ...
  int decimals;        // those of lot.csv and lot.json
  FigureLimits limits;
  ControlChart chart;
};

struct StationCheck {
  const char* figure;  // "white_x" or "white_y"
  const char* title;
  std::vector<StationDrift> stations;
};

struct LineCharts {
  std::string profile;  // whose gamma, mean grey and contrast are charted
  std::vector<LineLot> lots;
  std::vector<FigureChart> charts;     // the five figures, in the order above
  std::vector<StationCheck> stations;  // white x, white y
  std::vector<ParetoBar> pareto;       // each panel counted once per kind of reason
};

// The charts of `lots` (in time order), judged under `tolerances`; the
// profile's limits are the charted figures' limits: the gamma's target
// +- gamma_50, mean_grey_delta_e above, contrast below (the white's x and y
// have none). A panel that was not calibrated counts in the Pareto as "not
// calibrated" and is left out of the charts.
LineCharts MakeLineCharts(const std::vector<StoredLot>& lots, const LotTolerances& tolerances,
                          const std::string& profile);

// True when a station was flagged on the white's x or y.
bool StationFlagged(const LineCharts& line);

// The charts' signals in words, one text per figure and rule: "white x:
// beyond 3 sigma at lot-07, lot-09".
std::vector<std::string> SignalTexts(const LineCharts& line);

// Each with LF line ends.
std::string LineChartsText(const LineCharts& line);
std::string LineChartsJson(const LineCharts& line);
// The section of lot.html: inline SVG plots and the Pareto's table.
std::string LineChartsSection(const LineCharts& line);

}  // namespace lutorix
