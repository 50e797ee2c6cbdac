#include "lot/lot_results.h"

#include <cmath>
#include <cstdio>

namespace lutorix {

namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "white Δxy 0.0071 > 0.005": the metric and the limit it missed.
void Above(const char* what, double value, double limit, int decimals, std::string* reason) {
  if (!std::isinf(limit) && !(value <= limit)) {
    *reason += std::string(reason->empty() ? "" : "; ") + what + " " + Fixed(value, decimals) +
               " > " + Fixed(limit, decimals);
  }
}

}  // namespace

const MetricColumn kMetricColumns[6] = {
    {"white_delta_e2000", &ProfileMetrics::whiteDeltaE, 3},
    {"white_delta_xy", &ProfileMetrics::whiteDeltaXy, 5},
    {"mean_grey_delta_e2000", &ProfileMetrics::meanGreyDeltaE, 3},
    {"max_grey_delta_e2000", &ProfileMetrics::maxGreyDeltaE, 3},
    {"gamma_50", &ProfileMetrics::gammaAt50, 3},
    {"contrast", &ProfileMetrics::contrast, 1},
};

PanelResult ResultFromReport(const Report& report) {
  PanelResult result;
  result.calibrated = true;
  const PanelSummary& panel = report.panel;
  result.native.white = panel.modelWhite;
  result.native.whiteY = panel.modelWhiteY;
  for (std::size_t c = 0; c < 3; ++c) {
    result.native.primaries[c] = {panel.primaries[c].x, panel.primaries[c].y};
  }
  result.native.black = panel.black;
  result.native.contrast = panel.contrast;
  result.notes = report.inputs.readingNotes;
  for (const ProfilePrediction& p : report.profiles) {
    ProfileMetrics m;
    m.profile = p.profile.name;
    m.whiteDeltaE = p.whiteDeltaE;
    m.whiteDeltaXy = p.whiteDeltaXy;
    m.meanGreyDeltaE = p.meanDeltaE;
    m.maxGreyDeltaE = p.maxDeltaE;
    m.gammaAt50 = p.gammaAt50;
    m.targetGamma = p.profile.toneExponent;
    m.contrast = p.contrast;
    m.likelyWhiteDeltaE = p.likelyWhiteDeltaE;
    m.likelyMeanGreyDeltaE = p.likelyMeanDeltaE;
    result.profiles.push_back(m);
  }
  return result;
}

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass: return "pass";
    case Verdict::kFail: return "fail";
    case Verdict::kError: return "error";
  }
  return "error";
}

ProfileVerdict Judge(const ProfileMetrics& m, const ProfileTolerances& limits) {
  ProfileVerdict v;
  Above("white \xCE\x94" "E2000", m.whiteDeltaE, limits.whiteDeltaE, 2, &v.reason);
  Above("white \xCE\x94xy", m.whiteDeltaXy, limits.whiteDeltaXy, 4, &v.reason);
  Above("mean grey \xCE\x94" "E2000", m.meanGreyDeltaE, limits.meanGreyDeltaE, 2, &v.reason);
  Above("largest grey \xCE\x94" "E2000", m.maxGreyDeltaE, limits.maxGreyDeltaE, 2, &v.reason);
  if (std::isnan(m.gammaAt50) && !std::isinf(limits.gammaAt50)) {
    v.reason += std::string(v.reason.empty() ? "" : "; ") + "gamma at 50 % not defined";
  } else {
    Above("gamma at 50 % off its target by", std::fabs(m.gammaAt50 - m.targetGamma),
          limits.gammaAt50, 2, &v.reason);
  }
  if (!(m.contrast >= limits.minContrast) && limits.minContrast > 0) {
    v.reason += std::string(v.reason.empty() ? "" : "; ") + "contrast " + Fixed(m.contrast, 0) +
                " < " + Fixed(limits.minContrast, 0);
  }
  v.verdict = v.reason.empty() ? Verdict::kPass : Verdict::kFail;
  return v;
}

Verdict PanelVerdict(const PanelResult& result, const LotTolerances& tolerances) {
  if (!result.calibrated) return Verdict::kError;
  for (const ProfileMetrics& m : result.profiles) {
    if (Judge(m, tolerances.For(m.profile)).verdict != Verdict::kPass) return Verdict::kFail;
  }
  return Verdict::kPass;
}

}  // namespace lutorix
