#include "report/grey_prediction.h"

#include <algorithm>
#include <cmath>

#include "core/profile_list.h"
#include "model/dark_target.h"
#include "report/html_text.h"
#include "report/ramp_warnings.h"

namespace lutorix {

namespace {

const double kNaN = std::nan("");

ColorTriple Scaled(const ColorTriple& v, double factor) {
  return {v[0] * factor, v[1] * factor, v[2] * factor};
}

// The grey at `input` apart from what needs the target (deltaE, gamma).
GreyLevel PredictLevel(const PanelModel& model, const CalibratedProfile& profile, double input,
                       bool colour = true) {
  GreyLevel level;
  level.input = input;
  level.drive = DrivesAt(profile, input, model.FullLevel());
  level.xyz = model.PredictXyz(level.drive);
  level.xy = {kNaN, kNaN};
  level.cct = level.duv = kNaN;
  if (XyzToChromaticity(level.xyz, &level.xy) && colour) {
    if (!CorrelatedColourTemperature(level.xy, &level.cct)) level.cct = kNaN;
    if (!DeltaUvFromDaylight(level.xy, &level.duv)) level.duv = kNaN;
  }
  return level;
}

// The effective tone exponent of luminance y at `input`, between black and white.
double EffectiveGamma(double input, double y, double black, double white) {
  if (!(input > 0 && input <= kGammaTopInput) || !(white > black)) return kNaN;
  const double share = (y - black) / (white - black);
  if (!(share > 0)) return kNaN;
  return std::log(share) / std::log(input / kTopInput);
}

// The white-point key of a computed profile; -1 for "Full" and any name the
// program does not make.
int WhiteKeyOf(const CalibratedProfile& profile) {
  const ProfileInfo* info = FindProfileNamed(profile.name);
  return info != nullptr ? info->whiteKey : kNativeWhiteKey;
}

// The value below which `share` of `values` lie, linear between them.
double Quantile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const double at = share * static_cast<double>(values.size() - 1);
  const std::size_t below = static_cast<std::size_t>(at);
  if (below + 1 >= values.size()) return values.back();
  return values[below] + (at - static_cast<double>(below)) * (values[below + 1] - values[below]);
}

}  // namespace

GreyFigures JudgeGreys(const PanelModel& model, const CalibratedProfile& profile,
                       const Chromaticity& targetXy, double halfY, std::vector<GreyLevel>* levels) {
  GreyFigures f;
  const double black = levels->front().xyz[1];
  const double white = levels->back().xyz[1];
  const bool lit = std::isfinite(targetXy[1]) && targetXy[1] > 0 && white > 0;
  const ColorTriple targetWhite = lit ? ChromaticityToXyz(targetXy, 1.0) : ColorTriple{};
  const ColorTriple reference = Scaled(targetWhite, white);
  // The target at every input: the roll-off near black spans inputs.
  std::vector<double> targetY;
  for (int i = 0; i < kInputLevels; ++i) {
    const double share = std::pow(static_cast<double>(i) / kTopInput, profile.toneExponent);
    targetY.push_back(black + (white - black) * share);
  }
  const std::vector<double> tint =
      lit ? BlackTintShares(model, targetWhite, targetY) : std::vector<double>(targetY.size());
  double sum = 0;
  int count = 0;
  f.maxDeltaE = kNaN;
  for (GreyLevel& level : *levels) {
    const std::size_t i = static_cast<std::size_t>(level.input);
    level.targetY = targetY[i];
    level.deltaE =
        lit ? DeltaE2000(level.xyz, DarkTarget(model, targetWhite, targetY[i], tint[i]), reference)
            : kNaN;
    if (!std::isfinite(level.deltaE)) continue;
    f.maxDeltaE = count == 0 ? level.deltaE : std::max(f.maxDeltaE, level.deltaE);
    sum += level.deltaE;
    ++count;
  }
  f.meanDeltaE = count > 0 ? sum / count : kNaN;
  const GreyLevel& top = levels->back();
  f.whiteDeltaE = top.deltaE;
  f.whiteDeltaXy = std::hypot(top.xy[0] - targetXy[0], top.xy[1] - targetXy[1]);
  f.gammaAt50 = EffectiveGamma(kTopInput / 2, halfY, black, white);
  f.contrast = black > 0 ? white / black : (white > 0 ? INFINITY : kNaN);
  return f;
}

double HalfLuminance(const std::vector<GreyLevel>& levels) {
  const double half = kTopInput / 2;
  const GreyLevel* below = nullptr;
  const GreyLevel* above = nullptr;
  for (const GreyLevel& level : levels) {
    if (level.input <= half && (below == nullptr || level.input > below->input)) below = &level;
    if (level.input >= half && (above == nullptr || level.input < above->input)) above = &level;
  }
  if (below == nullptr || above == nullptr) return kNaN;
  if (above->input == below->input) return below->xyz[1];
  const double t = (half - below->input) / (above->input - below->input);
  return below->xyz[1] + t * (above->xyz[1] - below->xyz[1]);
}

Chromaticity TargetWhiteOf(const PanelModel& model, const CalibratedProfile& profile) {
  Chromaticity xy{kNaN, kNaN};
  if (profile.nativeWhite) {
    const double full = model.FullLevel();
    XyzToChromaticity(model.PredictXyz({full, full, full}), &xy);
  } else {
    XyzToChromaticity(profile.targetWhite, &xy);
  }
  return xy;
}

std::array<double, 2> LikelyRange(const std::vector<double>& values) {
  return {Quantile(values, 0.05), Quantile(values, 0.95)};
}

void PredictLikelyRanges(const std::vector<PanelModel>& models, ProfilePrediction* prediction) {
  if (models.size() < 2) return;
  std::vector<double> white, mean;
  for (const PanelModel& model : models) {
    const ProfilePrediction p = PredictProfile(model, prediction->profile, false);
    if (!std::isfinite(p.whiteDeltaE) || !std::isfinite(p.meanDeltaE)) return;
    white.push_back(p.whiteDeltaE);
    mean.push_back(p.meanDeltaE);
  }
  prediction->likelyWhiteDeltaE = LikelyRange(white);
  prediction->likelyMeanDeltaE = LikelyRange(mean);
}

void PredictWithoutCorrections(const LevelScale& scale, const PanelModel& model,
                               const LevelCorrectionBlock (&corrections)[6],
                               ProfilePrediction* prediction) {
  const int key = WhiteKeyOf(prediction->profile);
  if (key < 0) return;
  const LevelCorrectionBlock& block = corrections[CorrectionKey(key)];
  CalibratedProfile plain = prediction->profile;
  const double top = static_cast<double>(kRampLength - 1);
  for (int c = 0; c < 3; ++c) {
    Ramp& ramp = plain.ramps[static_cast<std::size_t>(c)];
    // The input scale of the corrections is that of the ramp's inputs.
    const double toLevel = scale.inputMax / top;
    for (std::size_t i = 0; i < ramp.size(); ++i) {
      const double share = CorrectionShare(scale, block, c, static_cast<double>(i) * toLevel);
      // A value at full scale that a correction raised was clipped there:
      // without the correction it was at full scale already.
      if (ramp[i] == kRampFullScale && share > 0) continue;
      const double value = std::round(ramp[i] / (1 + share));
      ramp[i] = static_cast<uint16_t>(std::clamp(value, 0.0, kRampFullScale));
    }
    prediction->correctionAtWhite[static_cast<std::size_t>(c)] =
        CorrectionShare(scale, block, c, scale.inputMax);
  }
  const ProfilePrediction without = PredictProfile(model, plain, false);
  prediction->uncorrectedWhiteDeltaE = without.whiteDeltaE;
  prediction->uncorrectedMeanDeltaE = without.meanDeltaE;
}

ProfilePrediction PredictProfile(const PanelModel& model, const CalibratedProfile& profile,
                                 bool perLevelColour) {
  ProfilePrediction p;
  p.profile = profile;
  p.warnings = RampWarnings(profile);
  p.targetXy = TargetWhiteOf(model, profile);
  if (!CorrelatedColourTemperature(p.targetXy, &p.targetCct)) p.targetCct = kNaN;

  p.levels.reserve(kInputLevels);
  for (int i = 0; i < kInputLevels; ++i) {
    p.levels.push_back(PredictLevel(model, profile, i, perLevelColour));
  }
  const GreyLevel half = PredictLevel(model, profile, kTopInput / 2, false);
  const GreyFigures figures = JudgeGreys(model, profile, p.targetXy, half.xyz[1], &p.levels);
  const double black = p.levels.front().xyz[1];
  const double white = p.levels.back().xyz[1];
  for (GreyLevel& level : p.levels) {
    level.gamma = perLevelColour ? EffectiveGamma(level.input, level.xyz[1], black, white) : kNaN;
  }
  p.whiteDeltaE = figures.whiteDeltaE;
  p.whiteDeltaXy = figures.whiteDeltaXy;
  p.maxDeltaE = figures.maxDeltaE;
  p.meanDeltaE = figures.meanDeltaE;
  p.gammaAt50 = figures.gammaAt50;
  p.contrast = figures.contrast;
  if (p.whiteDeltaE > kWhiteMissDeltaE) {
    p.warnings.push_back("The predicted white misses its target by " +
                         FormatNumber(p.whiteDeltaE, 2) + " \xCE\x94" "E2000 (more than " +
                         FormatNumber(kWhiteMissDeltaE, 1) + ")");
  }
  if (!(white > black)) p.warnings.push_back("The predicted white is not brighter than the black");
  return p;
}

}  // namespace lutorix
