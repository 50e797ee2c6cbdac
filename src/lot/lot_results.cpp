#include "lot/lot_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lutorix {

namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Add(const std::string& item, std::string* reason) {
  *reason += (reason->empty() ? "" : "; ") + item;
}

// A figure and the range its true value likely lies in (low = high = the
// figure when no range was drawn).
struct LikelyFigure {
  double value, low, high;
  bool ranged;
};

LikelyFigure Likely(double value, const std::array<double, 2>& likely) {
  if (!std::isfinite(likely[0]) || !std::isfinite(likely[1])) return {value, value, value, false};
  return {value, std::min(value, likely[0]), std::max(value, likely[1]), true};
}

// The figure from the corrections' aim `aimed` when there is one, with the
// range as far below and above it as `figure`'s is about the figure.
LikelyFigure Aimed(const LikelyFigure& figure, double aimed) {
  if (std::isnan(aimed)) return figure;
  return {aimed, std::max(0.0, aimed - (figure.value - figure.low)),
          aimed + (figure.high - figure.value), figure.ranged};
}

// Judges a figure against a largest value: "white ΔE2000 3.47 > 3.00" for a
// figure whose whole range lies above it, "... 2.80 (likely 2.55 to 3.21)
// may exceed 3.00" for one whose range holds it; nothing when the range
// keeps it.
void Above(const std::string& what, const LikelyFigure& figure, double limit, int decimals,
           ProfileVerdict* v) {
  if (std::isinf(limit) || figure.high <= limit) return;
  const bool fails = !(figure.low <= limit);  // and a figure that is not defined
  std::string item = what + " " + Fixed(figure.value, decimals);
  if (figure.ranged && figure.low < figure.high) {
    item += " (likely " + Fixed(figure.low, decimals) + " to " + Fixed(figure.high, decimals) + ")";
  }
  Add(item + (fails ? " > " : " may exceed ") + Fixed(limit, decimals), &v->reason);
  v->verdict = std::max(v->verdict, fails ? Verdict::kFail : Verdict::kRetest);
}

void AbovePoint(const std::string& what, double value, double limit, int decimals,
                ProfileVerdict* v) {
  Above(what, {value, value, value, false}, limit, decimals, v);
}

// A figure against a smallest value (none: 0).
void Below(const std::string& what, double value, double limit, int decimals, const char* unit,
           ProfileVerdict* v) {
  if (value >= limit || limit <= 0) return;
  Add(what + " " + Fixed(value, decimals) + unit + " < " + Fixed(limit, decimals) + unit,
      &v->reason);
  v->verdict = Verdict::kFail;
}

using Triangle = std::array<Chromaticity, 3>;
using Polygon = std::vector<Chromaticity>;

double Cross(const Chromaticity& o, const Chromaticity& a, const Chromaticity& b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

double Area(const Polygon& polygon) {
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Chromaticity& a = polygon[i];
    const Chromaticity& b = polygon[(i + 1) % polygon.size()];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  return std::fabs(twice) / 2;
}

// The part of `polygon` on the inner side of the edge a-b of a triangle
// whose corners turn anticlockwise.
Polygon ClipToEdge(const Polygon& polygon, const Chromaticity& a, const Chromaticity& b) {
  Polygon kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Chromaticity& p = polygon[i];
    const Chromaticity& q = polygon[(i + 1) % polygon.size()];
    const double sp = Cross(a, b, p), sq = Cross(a, b, q);
    if (sp >= 0) kept.push_back(p);
    if ((sp >= 0) != (sq >= 0)) {
      const double t = sp / (sp - sq);
      kept.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
    }
  }
  return kept;
}

// "ΔE2000" written so that no hex escape runs into the E.
const std::string kDeltaE2000White =
    "white \xCE\x94"
    "E2000";
const std::string kDeltaE2000MeanGrey =
    "mean grey \xCE\x94"
    "E2000";
const std::string kDeltaE2000LargestGrey =
    "largest grey \xCE\x94"
    "E2000";

constexpr Triangle kSrgbPrimaries = {{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}}};
constexpr Triangle kDciP3Primaries = {{{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}}};

}  // namespace

const MetricColumn kMetricColumns[8] = {
    {"white_delta_e2000", &ProfileMetrics::whiteDeltaE, 3},
    {"white_delta_xy", &ProfileMetrics::whiteDeltaXy, 5},
    {"mean_grey_delta_e2000", &ProfileMetrics::meanGreyDeltaE, 3},
    {"max_grey_delta_e2000", &ProfileMetrics::maxGreyDeltaE, 3},
    {"gamma_50", &ProfileMetrics::gammaAt50, 3},
    {"contrast", &ProfileMetrics::contrast, 1},
    {"aimed_white_delta_e2000", &ProfileMetrics::aimedWhiteDeltaE, 3},
    {"aimed_mean_grey_delta_e2000", &ProfileMetrics::aimedMeanGreyDeltaE, 3},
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
    m.aimedWhiteDeltaE = p.uncorrectedWhiteDeltaE;
    m.aimedMeanGreyDeltaE = p.uncorrectedMeanDeltaE;
    result.profiles.push_back(m);
  }
  return result;
}

ProfileMetrics MeasuredMetrics(const ProfilePrediction& prediction,
                               const ProfileVerification& verification) {
  const FigureValues& figures = verification.measured;
  ProfileMetrics m;
  m.profile = prediction.profile.name;
  m.whiteDeltaE = figures[kFigureWhiteDeltaE];
  m.whiteDeltaXy = figures[kFigureWhiteDeltaXy];
  m.meanGreyDeltaE = figures[kFigureMeanGreyDeltaE];
  m.maxGreyDeltaE = figures[kFigureMaxGreyDeltaE];
  m.gammaAt50 = figures[kFigureGammaAt50];
  m.targetGamma = prediction.profile.toneExponent;
  m.contrast = figures[kFigureContrast];
  m.measured = true;
  m.contradiction = verification.contradiction;
  return m;
}

const char* BasisName(const ProfileMetrics& metrics) {
  return metrics.measured ? "measured" : "predicted";
}

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass: return "pass";
    case Verdict::kRetest:
      return "retest";
    case Verdict::kFail: return "fail";
    case Verdict::kError: return "error";
  }
  return "error";
}

ProfileVerdict Judge(const ProfileMetrics& m, const ProfileTolerances& limits) {
  ProfileVerdict v;
  const bool aimed = !std::isnan(m.aimedWhiteDeltaE);
  const std::string from = aimed ? " from the corrections' aim" : "";
  Above(kDeltaE2000White + from,
        Aimed(Likely(m.whiteDeltaE, m.likelyWhiteDeltaE), m.aimedWhiteDeltaE), limits.whiteDeltaE,
        2, &v);
  AbovePoint("white \xCE\x94xy", m.whiteDeltaXy, limits.whiteDeltaXy, 4, &v);
  Above(kDeltaE2000MeanGrey + from,
        Aimed(Likely(m.meanGreyDeltaE, m.likelyMeanGreyDeltaE), m.aimedMeanGreyDeltaE),
        limits.meanGreyDeltaE, 2, &v);
  AbovePoint(kDeltaE2000LargestGrey, m.maxGreyDeltaE, limits.maxGreyDeltaE, 2, &v);
  if (std::isnan(m.gammaAt50) && !std::isinf(limits.gammaAt50)) {
    Add("gamma at 50 % not defined", &v.reason);
    v.verdict = Verdict::kFail;
  } else {
    AbovePoint("gamma at 50 % off its target by", std::fabs(m.gammaAt50 - m.targetGamma),
               limits.gammaAt50, 2, &v);
  }
  Below("contrast", m.contrast, limits.minContrast, 0, "", &v);
  if (!m.contradiction.empty()) {
    Add(m.contradiction, &v.reason);
    v.verdict = std::max(v.verdict, Verdict::kRetest);
  }
  return v;
}

double GamutCoverage(const Triangle& primaries, const Triangle& space) {
  Triangle corners = primaries;
  if (Cross(corners[0], corners[1], corners[2]) < 0) std::swap(corners[1], corners[2]);
  Polygon inside(space.begin(), space.end());
  for (std::size_t i = 0; i < 3 && !inside.empty(); ++i) {
    inside = ClipToEdge(inside, corners[i], corners[(i + 1) % 3]);
  }
  const double whole = Area(Polygon(space.begin(), space.end()));
  return inside.size() < 3 || !(whole > 0) ? 0 : 100 * Area(inside) / whole;
}

ProfileVerdict JudgeNative(const PanelNative& n, const PanelTolerances& limits) {
  ProfileVerdict v;
  Below("native white luminance", n.whiteY, limits.minWhiteLuminance, 1, " cd/m2", &v);
  AbovePoint("black luminance (cd/m2)", n.black.Y, limits.maxBlack, 3, &v);
  Below("native contrast", n.contrast, limits.minContrast, 0, "", &v);
  const double off = std::hypot(n.white[0] - limits.whiteX, n.white[1] - limits.whiteY);
  AbovePoint("native white's distance in x, y from " + Fixed(limits.whiteX, 4) + ", " +
                 Fixed(limits.whiteY, 4),
             off, limits.whiteRadius, 4, &v);
  Below("sRGB coverage", GamutCoverage(n.primaries, kSrgbPrimaries), limits.minSrgbCoverage, 1,
        " %", &v);
  Below("DCI-P3 coverage", GamutCoverage(n.primaries, kDciP3Primaries), limits.minP3Coverage, 1,
        " %", &v);
  return v;
}

Verdict PanelVerdict(const PanelResult& result, const LotTolerances& tolerances) {
  if (!result.calibrated) return Verdict::kError;
  Verdict verdict = JudgeNative(result.native, tolerances.panel()).verdict;
  for (const ProfileMetrics& m : result.profiles) {
    verdict = std::max(verdict, Judge(m, tolerances.For(m.profile)).verdict);
  }
  return verdict;
}

}  // namespace lutorix
