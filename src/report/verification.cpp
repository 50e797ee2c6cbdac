#include "report/verification.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/noise_spread.h"
#include "model/reading_noise.h"
#include "report/html_text.h"
#include "report/report.h"

namespace lutorix {

const char kContradictionStart[] = "the readings lie far beyond the noise from the prediction";

const FigureName kFigureNames[kFigureCount] = {
    {"white CIEDE2000", 2},    {"white delta xy", 4}, {"mean grey CIEDE2000", 2},
    {"max grey CIEDE2000", 2}, {"gamma at 50 %", 2},  {"contrast", 0},
    {"white cd/m2", 1},
};

namespace {

const double kNaN = std::nan("");

GreyLevel LevelOf(double input, const ColorTriple& drive, const ColorTriple& xyz) {
  GreyLevel level;
  level.input = input;
  level.drive = drive;
  level.xyz = xyz;
  level.xy = {kNaN, kNaN};
  XyzToChromaticity(xyz, &level.xy);
  level.cct = level.duv = level.gamma = kNaN;
  return level;
}

ColorTriple DriveOf(const CalibratedProfile& profile, const ColorTriple& input, double full) {
  return {DriveAt(profile, 0, input[0], full), DriveAt(profile, 1, input[1], full),
          DriveAt(profile, 2, input[2], full)};
}

// The grey figures of `levels` on `model`, with the white's luminance.
FigureValues FiguresOf(const PanelModel& model, const CalibratedProfile& profile,
                       std::vector<GreyLevel>* levels) {
  const Chromaticity target = TargetWhiteOf(model, profile);
  const GreyFigures f = JudgeGreys(model, profile, target, HalfLuminance(*levels), levels);
  return {f.whiteDeltaE, f.whiteDeltaXy, f.meanDeltaE,         f.maxDeltaE,
          f.gammaAt50,   f.contrast,     levels->back().xyz[1]};
}

std::vector<GreyLevel> PredictedAt(const PanelModel& model, const CalibratedProfile& profile,
                                   const std::vector<GreyLevel>& measured) {
  std::vector<GreyLevel> levels;
  for (const GreyLevel& m : measured) {
    const ColorTriple drive = DrivesAt(profile, m.input, model.FullLevel());
    levels.push_back(LevelOf(m.input, drive, model.PredictXyz(drive)));
  }
  return levels;
}

// A figure in the plain-text table: "-" when it is not defined, "inf".
std::string Plain(double value, int decimals) {
  if (std::isnan(value)) return "-";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return FormatNumber(value, decimals);
}

// Puts for the white (the last of `measured`) the prediction at input 255
// scaled, on each of X, Y and Z, by the mean ratio of reading to prediction
// over the greys measured from kWhiteFromInput up: the single reading's
// noise lessened by the readings just below it, the model's prediction
// carrying the small change of the grey between them. Returns how many
// greys that took.
int EstimateWhite(const std::vector<GreyLevel>& predicted, std::vector<GreyLevel>* measured) {
  ColorTriple ratio{};
  int count = 0;
  for (std::size_t i = 0; i < measured->size(); ++i) {
    const GreyLevel& m = (*measured)[i];
    const GreyLevel& p = predicted[i];
    if (m.input < kWhiteFromInput || !(p.xyz[0] > 0 && p.xyz[1] > 0 && p.xyz[2] > 0)) continue;
    for (std::size_t c = 0; c < 3; ++c) ratio[c] += m.xyz[c] / p.xyz[c];
    ++count;
  }
  if (count < 2) return count;
  GreyLevel& white = measured->back();
  for (std::size_t c = 0; c < 3; ++c) white.xyz[c] = predicted.back().xyz[c] * ratio[c] / count;
  XyzToChromaticity(white.xyz, &white.xy);
  return count;
}

bool IsWhite(const ColorTriple& input) {
  return input[0] == kTopInput && input[1] == kTopInput && input[2] == kTopInput;
}

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The far patches, told: "the white 31 spreads off, 40 of 256 greys and
// 2 of 3 primaries beyond 8 spreads".
std::string Contradiction(const ProfileVerification& v) {
  int greys = 0, farGreys = 0, others = 0, farOthers = 0;
  double white = 0;
  for (const VerifiedPatch& p : v.patches) {
    const bool grey = p.input[0] == p.input[1] && p.input[1] == p.input[2];
    const bool far = p.spreads > kContradictionSpreads;
    (grey ? greys : others) += 1;
    (grey ? farGreys : farOthers) += far ? 1 : 0;
    if (IsWhite(p.input)) white = p.spreads;
  }
  return kContradictionStart + std::string(" (the white ") + FormatNumber(white, 0) +
         " noise spreads off; " + std::to_string(farGreys) + " of " +
         Count(greys, "grey", "greys") + " and " + std::to_string(farOthers) + " of " +
         Count(others, "other patch", "other patches") + " beyond " +
         FormatNumber(kContradictionSpreads, 0) +
         "): readings of another panel, or taken through another profile than the one named?";
}

}  // namespace

int ContradictingPatches(std::size_t patches) {
  return std::max(kContradictingPatches, static_cast<int>(patches) / kContradictingShare);
}

bool VerifyProfile(Failure& failure, const Report& report, std::size_t profileIndex,
                   const VerificationReadings& readings, const std::string& readingsPath,
                   ProfileVerification* verification) {
  const PanelModel& model = report.inputs.panel;
  const CalibratedProfile& profile = report.profiles[profileIndex].profile;
  const double full = model.FullLevel();
  ProfileVerification v;
  v.readingsPath = readingsPath;
  v.profileIndex = profileIndex;

  for (const VerificationPatch& patch : readings.patches) {
    const ColorTriple& in = patch.input;
    if (!(in[0] == in[1] && in[1] == in[2]) || in[0] != std::round(in[0])) continue;
    v.measuredGreys.push_back(LevelOf(in[0], DriveOf(profile, in, full), patch.xyz));
  }
  std::sort(v.measuredGreys.begin(), v.measuredGreys.end(),
            [](const GreyLevel& a, const GreyLevel& b) { return a.input < b.input; });
  if (v.measuredGreys.size() < 2 || v.measuredGreys.front().input != 0 ||
      v.measuredGreys.back().input != kTopInput) {
    return failure.Set("the verification readings hold no black or no white", readingsPath);
  }
  if (!(v.measuredGreys.back().xyz[1] > v.measuredGreys.front().xyz[1])) {
    return failure.Set("the measured white is not brighter than the black", readingsPath);
  }
  v.predictedGreys = PredictedAt(model, profile, v.measuredGreys);
  v.whiteReading = v.measuredGreys.back().xyz;
  v.whiteReadings = EstimateWhite(v.predictedGreys, &v.measuredGreys);
  v.measured = FiguresOf(model, profile, &v.measuredGreys);
  v.predicted = FiguresOf(model, profile, &v.predictedGreys);

  for (int c = 0; c < 3; ++c) {
    ColorTriple input{0, 0, 0};
    input[static_cast<std::size_t>(c)] = kTopInput;
    const VerificationPatch* patch = FindVerificationPatch(readings, input);
    Chromaticity measured{kNaN, kNaN}, predicted{kNaN, kNaN};
    if (patch != nullptr) XyzToChromaticity(patch->xyz, &measured);
    XyzToChromaticity(model.PredictXyz(DriveOf(profile, input, full)), &predicted);
    v.measuredPrimaries[static_cast<std::size_t>(c)] = measured;
    v.predictedPrimaries[static_cast<std::size_t>(c)] = predicted;
  }

  // The panels the calibration's readings could as well have come from:
  // the prediction's likely ranges and its spread at each patch.
  const std::vector<PanelModel> redrawn =
      report.noiseDraws > 0
          ? RedrawnModels(model, report.noise, static_cast<int>(report.noiseDraws))
          : std::vector<PanelModel>{};
  std::array<std::vector<double>, kFigureCount> drawn;
  for (const PanelModel& m : redrawn) {
    std::vector<GreyLevel> levels = PredictedAt(m, profile, v.measuredGreys);
    const FigureValues f = FiguresOf(m, profile, &levels);
    for (int i = 0; i < kFigureCount; ++i) drawn[static_cast<std::size_t>(i)].push_back(f[i]);
  }
  for (int i = 0; i < kFigureCount; ++i) {
    const std::vector<double>& values = drawn[static_cast<std::size_t>(i)];
    const bool defined =
        std::none_of(values.begin(), values.end(), [](double x) { return std::isnan(x); });
    v.likely[static_cast<std::size_t>(i)] =
        values.size() >= 2 && defined
            ? LikelyRange(values, v.predicted[static_cast<std::size_t>(i)],
                          i == kFigureWhiteDeltaE ? WhiteModelAccuracy(profile) : 0.0)
            : std::array<double, 2>{kNaN, kNaN};
  }

  // Each patch against the prediction at its drive, in the two noises'
  // spreads: the instrument's (at least the assumed one) and the
  // prediction's over the redrawn panels.
  const NoiseLevel noise{std::max(1.0, report.noise.floor), std::max(1.0, report.noise.share), 0};
  for (const VerificationPatch& patch : readings.patches) {
    VerifiedPatch p;
    p.input = patch.input;
    p.drive = DriveOf(profile, patch.input, full);
    p.measured = patch.xyz;
    p.predicted = model.PredictXyz(p.drive);
    ColorTriple spread = ReadingVariance(p.predicted, noise);
    if (redrawn.size() >= 2) {
      ColorTriple sum{}, squares{};
      for (const PanelModel& m : redrawn) {
        const ColorTriple xyz = m.PredictXyz(p.drive);
        for (std::size_t i = 0; i < 3; ++i) sum[i] += xyz[i], squares[i] += xyz[i] * xyz[i];
      }
      const double n = static_cast<double>(redrawn.size());
      for (std::size_t i = 0; i < 3; ++i) {
        spread[i] += std::max(0.0, (squares[i] - sum[i] * sum[i] / n) / (n - 1));
      }
    }
    const double agreement = kAgreementShare * std::fabs(p.predicted[1]);
    for (std::size_t i = 0; i < 3; ++i) {
      const double sigma = std::sqrt(spread[i] + agreement * agreement);
      p.spreads = std::max(p.spreads, std::fabs(p.measured[i] - p.predicted[i]) / sigma);
    }
    const bool far = p.spreads > kContradictionSpreads;
    v.farPatches += far ? 1 : 0;
    v.whiteFar = v.whiteFar || (far && IsWhite(p.input));
    v.patches.push_back(p);
  }
  if (v.whiteFar || v.farPatches >= ContradictingPatches(v.patches.size())) {
    v.contradiction = Contradiction(v);
  }
  *verification = std::move(v);
  return true;
}

std::string VerificationTable(const Report& report, const ProfileVerification& v) {
  const ProfilePrediction& prediction = report.profiles[v.profileIndex];
  std::string text = "verification of " + prediction.profile.name + " with " + v.readingsPath +
                     " (" + std::to_string(v.measuredGreys.size()) + " greys)\n";
  char line[160];
  std::snprintf(line, sizeof line, "%-22s %12s %12s %21s\n", "figure", "measured", "predicted",
                "predicted likely");
  text += line;
  for (int i = 0; i < kFigureCount; ++i) {
    const FigureName& name = kFigureNames[i];
    const auto& range = v.likely[static_cast<std::size_t>(i)];
    const std::string likely = std::isnan(range[0]) ? "-"
                                                    : Plain(range[0], name.decimals) + " to " +
                                                          Plain(range[1], name.decimals);
    std::snprintf(line, sizeof line, "%-22s %12s %12s %21s\n", name.text,
                  Plain(v.measured[i], name.decimals).c_str(),
                  Plain(v.predicted[i], name.decimals).c_str(), likely.c_str());
    text += line;
  }
  static const char* const kPrimaries[3] = {"red", "green", "blue"};
  for (std::size_t c = 0; c < 3; ++c) {
    const Chromaticity& m = v.measuredPrimaries[c];
    const Chromaticity& p = v.predictedPrimaries[c];
    std::snprintf(line, sizeof line, "%-22s %12s %12s\n",
                  (std::string(kPrimaries[c]) + " at 255, x y").c_str(),
                  (Plain(m[0], 4) + " " + Plain(m[1], 4)).c_str(),
                  (Plain(p[0], 4) + " " + Plain(p[1], 4)).c_str());
    text += line;
  }
  if (v.whiteReadings > 1) {
    Chromaticity xy{kNaN, kNaN};
    XyzToChromaticity(v.whiteReading, &xy);
    text += "the measured white is taken from the " + std::to_string(v.whiteReadings) +
            " greys read at inputs " + FormatNumber(kWhiteFromInput, 0) +
            " to 255; the reading at 255 alone: x " + Plain(xy[0], 4) + ", y " + Plain(xy[1], 4) +
            ", " + Plain(v.whiteReading[1], 1) + " cd/m2\n";
  }
  if (!v.contradiction.empty()) text += "warning: " + v.contradiction + "\n";
  if (v.judged) {
    text += std::string("verdict: ") + (v.passed ? "pass" : "fail") +
            (v.verdictReason.empty() ? "" : " (" + v.verdictReason + ")") + "\n";
  }
  return text;
}

}  // namespace lutorix
