// The corrected computation: every white point balanced, then each channel
// made to follow an exact power law in luminance by inverting the measured
// response, with the level corrections applied as relative changes.
#include <cmath>
#include <cstddef>

#include "colour/colour_maths.h"
#include "colour/gamma_calculator.h"
#include "core/profile_list.h"
#include "core/reference.h"

namespace lutorix {

namespace {

constexpr int kRec709Key = 6;

// Single-precision constants of the adaptive encoding: 1/2.2 and 2.4 as floats.
constexpr float kFixedEncodingExponent = 0.4545454680919647f;
constexpr double kTargetGamma = 2.4000000953674316;

// Non-zero [0][0][15] keeps every balance triple linear.
bool LinearBalance(const LevelCorrections& corrections) { return corrections.table[0][0][15] != 0; }

// The exponent that takes primary c at grid entry `index` from its measured
// local gamma g to 2.4: 1/((2.4 - g) + 2.4), in single precision. The two
// lowest entries, and any level where the primary gives no light above black
// yet (no local gamma), use 1/2.2.
float AdaptiveExponent(const LevelScale& scale, const Curve& normalized, int index) {
  if (index < 2 || index >= kLevelCount) return kFixedEncodingExponent;
  const double level = scale.grid[index];
  const std::size_t sample = static_cast<std::size_t>(std::trunc(level));
  if (sample >= normalized.size()) return kFixedEncodingExponent;
  const float rise = float(normalized[sample].y) - float(normalized[0].y);
  if (!(rise > 0)) return kFixedEncodingExponent;
  const float localGamma = float(std::log(double(rise))) / float(std::log(level / scale.inputMax));
  if (!std::isfinite(localGamma)) return kFixedEncodingExponent;
  const float exponent = float(1.0 / ((kTargetGamma - localGamma) + kTargetGamma));
  return std::isfinite(exponent) ? exponent : kFixedEncodingExponent;
}

}  // namespace

void CGammaCalculator::EncodeAdaptiveGamma(ColorTriple& triple, int index) const {
  for (int c = 0; c < 3; ++c) {
    const float v = static_cast<float>(triple[c]);
    const double e = AdaptiveExponent(scale, normalizedResponses[c], index);
    triple[c] =
        v >= 0 ? double(float(std::pow(double(v), e))) : -double(float(std::pow(-double(v), e)));
  }
}

bool CGammaCalculator::CalculateCorrectedRamps(Failure& failure, ComputedRamps* ramps) {
  AnalyzeResponse();
  BuildLevelMatrices();

  // Balance triples of all seven whites: normalised first, then encoded.
  const bool linear = LinearBalance(measurements.corrections);
  for (std::size_t k = 0; k < levelXyzToRgb.size(); ++k) {
    const int index = static_cast<int>(k);
    for (const auto& [key, white] : WhitePoints()) {
      ColorTriple t = NormalizeToMax(BalanceTriple(levelXyzToRgb[k], white));
      if (!linear && key == kRec709Key) {
        EncodeAdaptiveGamma(t, index);
      } else if (!linear) {
        for (double& component : t) component = EncodeSrgb(component);
      }
      levelBalanceByKey[index][key] = t;
    }
  }

  // Knot j = k + 1 of each control curve is scaled by its balance factor;
  // Rec.709 scales the 2.2-law grid curve instead of its own knot.
  const Curve& gamma22Grid = ReferenceCurvesFor(scale).gamma22Grid;
  for (const auto& [k, byKey] : levelBalanceByKey) {
    const std::size_t j = static_cast<std::size_t>(k) + 1;
    if (j >= kLevelCount) break;
    for (const auto& [key, t] : byKey) {
      if (key < 0 || key > kRec709Key) continue;
      for (int c = 0; c < 3; ++c) {
        Curve& curve = controlCurves[CurveTypeFor(c, key)];
        if (j >= curve.size()) continue;
        if (key != kRec709Key) {
          curve[j].y = t[c] * curve[j].y;
        } else if (j < gamma22Grid.size()) {
          curve[j].y = t[c] * gamma22Grid[j].y;
        }
      }
    }
  }
  if (!BuildAllProfiles(failure)) return false;
  *ramps = results;
  return true;
}

bool CGammaCalculator::BuildAllProfiles(Failure& failure) {
  for (const auto& entry : WhitePoints()) {
    const int key = entry.first;
    if (key < 0 || key > kRec709Key) continue;
    std::array<int, 3> types{};
    std::array<Curve, 3> inputs, outputs;
    for (int c = 0; c < 3; ++c) {
      types[c] = CurveTypeFor(c, key);
      GetControlCurve(types[c], inputs[c]);
    }
    // Rec.709 follows the D65 corrections and a steeper target law.
    const ProfileInfo& profile = *ProfileOfWhiteKey(key);
    const LevelCorrectionBlock& block = measurements.corrections.table[profile.correctionKey];
    BuildProfileCurves(inputs, block, profile.toneExponent, outputs);
    for (int c = 0; c < 3; ++c) {
      if (!KeepRamp(failure, types[c], outputs[c])) return false;
    }
  }
  return true;
}

void CGammaCalculator::BuildProfileCurves(std::array<Curve, 3>& inputs,
                                          const LevelCorrectionBlock& block, double exponent,
                                          std::array<Curve, 3>& outputs) const {
  for (int c = 0; c < 3; ++c) {
    RejectOutliers(scale, inputs[c]);
    Curve luminance;
    PredictLuminance(inputs[c], luminance, c);
    Curve target;
    BuildTargetCurve(luminance, target, c, exponent);
    RejectOutliers(scale, target);
    ApplyLevelCorrections(target, block, c);
    outputs[c].clear();
    if (target.size() >= 2) SampleSpline(scale, target, outputs[c]);
  }
}

}  // namespace lutorix
