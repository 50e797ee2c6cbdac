// One panel of a lot calibrated into OUTPUT/NAME and judged (lot_panel.cpp).
#pragma once

#include <string>

#include "lot/lot_panels.h"
#include "lot/lot_results.h"

namespace lutorix {

struct LotPanelOptions {
  std::string output;    // the lot's output folder
  bool refine = false;   // --refine
  bool reports = false;  // --reports: NAME/report.html as well
  // --second-pass: refined, and a panel with verification readings made
  // again with them as --refine --verified makes it.
  bool secondPass = false;
};

// Calibrates `panel` into OUTPUT/NAME (made if need be; removed again when
// the panel fails and leaves it empty), writes its report with --reports,
// and returns what the verdicts are made of, or why it failed as the
// single-panel mode tells it.
PanelResult CalibrateAndJudge(const LotPanel& panel, const LotPanelOptions& options);

}  // namespace lutorix
