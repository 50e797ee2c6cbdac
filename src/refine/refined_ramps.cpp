#include "refine/refined_ramps.h"

#include <cmath>
#include <utility>

#include "core/profile_list.h"
#include "core/reference.h"
#include "model/dark_target.h"
#include "model/level_corrections.h"
#include "refine/grey_solver.h"

namespace lutorix {

namespace {

// The profile's name in messages.
std::string ProfileName(int key) { return ProfileOfWhiteKey(key)->name; }

}  // namespace

double TargetExponent(int key) { return ProfileOfWhiteKey(key)->toneExponent; }

bool SolveProfileRamps(Failure& failure, const LevelScale& scale, const PanelModel& model,
                       const ColorTriple& white, double exponent, const std::string& profile,
                       std::array<RampValues, 3>* ramps) {
  BrightestGrey top;
  if (!FindBrightestGrey(failure, model, white, profile, &top)) return false;
  const int inputs = static_cast<int>(scale.inputMax) + 1;
  const double black = model.BlackXyz()[1];
  const double toOutput = scale.outputMax / model.FullLevel();
  for (RampValues& ramp : *ramps) ramp.assign(static_cast<std::size_t>(inputs), 0.0);
  // From the white downwards, each level starting from the one above it.
  const ColorTriple reference = {white[0] * top.luminance, white[1] * top.luminance,
                                 white[2] * top.luminance};
  std::vector<double> luminance(static_cast<std::size_t>(inputs));
  for (int i = 0; i < inputs; ++i) {
    luminance[static_cast<std::size_t>(i)] =
        black + (top.luminance - black) * std::pow(i / scale.inputMax, exponent);
  }
  const std::vector<double> tint = BlackTintShares(model, white, luminance);
  ColorTriple drive = top.drive;
  for (int i = inputs - 1; i > 0; --i) {
    if (i < inputs - 1) {
      const std::size_t at = static_cast<std::size_t>(i);
      drive = SolveDrive(model, DarkTarget(model, white, luminance[at], tint[at]), reference,
                         drive);
    }
    for (int c = 0; c < 3; ++c) (*ramps)[c][static_cast<std::size_t>(i)] = drive[c] * toOutput;
  }
  // Input 0 stays at zero drive: nothing is darker than the black.
  for (RampValues& ramp : *ramps) MakeNonDecreasing(&ramp);
  return true;
}

bool CalculateRefinedRamps(Failure& failure, const LevelScale& scale,
                           const LevelCorrections& corrections, const PanelModel& model,
                           ComputedRamps* ramps) {
  ComputedRamps computed;
  for (int key = 0; key < kWhiteKeyCount; ++key) {
    const auto white = WhitePoints().find(key);
    if (white == WhitePoints().end())
      return failure.Set("no white point for profile", ProfileName(key));
    std::array<RampValues, 3> values;
    if (!SolveProfileRamps(failure, scale, model, white->second, TargetExponent(key),
                           ProfileName(key), &values)) {
      return false;
    }
    const LevelCorrectionBlock& block = corrections.table[CorrectionKey(key)];
    for (int c = 0; c < 3; ++c) {
      ApplyRelativeCorrections(scale, block, c, &values[c]);
      MakeNonDecreasing(&values[c]);
      ComputedRamp ramp{CurveTypeFor(c, key), {}};
      if (!ToRampCurve(scale, values[c], &ramp.points)) {
        return failure.Set("refined computation produced a non-finite ramp value",
                           RampName(ramp.type));
      }
      computed.push_back(std::move(ramp));
    }
  }
  *ramps = std::move(computed);
  return true;
}

}  // namespace lutorix
