// What a profile does to the panel's grey, predicted from the panel model:
// for every input level the ramps give a drive value per channel, the model
// gives the XYZ, and that is compared with the profile's target.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/level_scale.h"
#include "model/level_corrections.h"
#include "model/panel_model.h"
#include "report/calibration_profiles.h"
#include "report/colour_metrics.h"

namespace lutorix {

constexpr int kInputLevels = 256;  // inputs 0..255 of a ramp
constexpr double kTopInput = 255.0;

// The effective gamma is given up to this input only: toward the white it
// is log(Y share) / log(input share) with both logarithms going to 0, and
// the smallest error in Y swings it widely (0/0 at input 255).
constexpr double kGammaTopInput = 0.95 * kTopInput;

// A profile's predicted white (input 255) further than this CIEDE2000 from
// its target white is warned about.
constexpr double kWhiteMissDeltaE = 2.0;

// The predicted grey at one input level. NaN marks a value that is not
// defined there (no light, outside the temperature range, black or full).
struct GreyLevel {
  double input = 0;     // 0..255
  ColorTriple drive{};  // drive level of R, G, B (0..the panel's full level)
  ColorTriple xyz{};    // Y in cd/m2
  Chromaticity xy{};    //
  double cct = 0;       // correlated colour temperature, K
  double duv = 0;       // distance from the daylight locus
  double targetY = 0;   // the target's luminance, cd/m2
  double deltaE = 0;    // CIEDE2000 from the target
  double gamma = 0;     // effective tone exponent
};

struct ProfilePrediction {
  CalibratedProfile profile;
  Chromaticity targetXy{};  // the target white (the predicted native white for "Full")
  double targetCct = 0;
  std::vector<GreyLevel> levels;  // one per input, 0..255
  double whiteDeltaE = 0;         // at input 255
  double whiteDeltaXy = 0;        // distance in xy from the target white at input 255
  double maxDeltaE = 0, meanDeltaE = 0;
  double gammaAt50 = 0;  // effective tone exponent at input 127.5
  double contrast = 0;   // white over black luminance; infinite with no black
  std::vector<std::string> warnings;
  // With level corrections beside the measurements (else NaN): the
  // relative change they make to each channel's ramp at input 255, and the
  // white and mean grey CIEDE2000 of the profile with them taken out.
  ColorTriple correctionAtWhite{};
  double uncorrectedWhiteDeltaE = std::nan("");
  double uncorrectedMeanDeltaE = std::nan("");
  // The white and mean grey CIEDE2000 on panels the readings could as well
  // have come from (model/noise_spread.h): the range that holds 9 of 10
  // of them, low and high (else NaN).
  std::array<double, 2> likelyWhiteDeltaE{std::nan(""), std::nan("")};
  std::array<double, 2> likelyMeanDeltaE{std::nan(""), std::nan("")};
};

// The target white of `profile`: its own, or for "Full" the panel's white
// (the three channels at full drive) as `model` predicts it.
Chromaticity TargetWhiteOf(const PanelModel& model, const CalibratedProfile& profile);

// What a profile makes of the panel's grey, in the figures a calibration is
// judged by.
struct GreyFigures {
  double whiteDeltaE = 0;                // CIEDE2000 of the white (input 255) from the target
  double whiteDeltaXy = 0;               // distance in xy of the white from the target white
  double maxDeltaE = 0, meanDeltaE = 0;  // over the greys given
  double gammaAt50 = 0;                  // effective tone exponent at input 127.5
  double contrast = 0;                   // white over black luminance; infinite with no black
};

// The figures of `profile` from its greys `levels`, predicted or measured:
// each at a whole input (0..255) with its XYZ and xy, the first at input 0
// (the black), the last at input 255 (the white). Each level's target
// luminance and CIEDE2000 from the target are filled in as PredictProfile
// describes, the target drawn between that black and white (near black
// with `model`'s black, model/dark_target.h); the gamma at 50 % is that of
// `halfY`, the luminance at input 127.5. `targetXy` is the target white.
GreyFigures JudgeGreys(const PanelModel& model, const CalibratedProfile& profile,
                       const Chromaticity& targetXy, double halfY, std::vector<GreyLevel>* levels);

// The luminance at input 127.5, linear between the greys of `levels` that
// bracket it (NaN when none lies on one side).
double HalfLuminance(const std::vector<GreyLevel>& levels);

// The prediction for one profile. The target at input i is the profile's
// white at luminance Yb + (Yw - Yb) (i / 255)^exponent, Yb and Yw the
// predicted black and white, moved toward the panel's black over the
// darkest inputs where the white is out of reach (model/dark_target.h), and
// the colour difference is taken with the target white at Yw as reference
// white. The effective exponent at i is
// log((Y - Yb) / (Yw - Yb)) / log(i / 255), for 0 < i <= kGammaTopInput.
// Warns about the ramps (ramp_warnings.h), a white that misses its target
// by more than kWhiteMissDeltaE and a white not brighter than the black.
// With `perLevelColour` false, the levels' cct, duv and gamma are left NaN:
// what the page shows but no summary metric needs (a lot's verdicts).
ProfilePrediction PredictProfile(const PanelModel& model, const CalibratedProfile& profile,
                                 bool perLevelColour = true);

// Fills the level-correction fields of `prediction`: its profile's ramps
// with the corrections of its white-point key (model/level_corrections.h)
// taken out, predicted as PredictProfile does. "Full", which takes no
// corrections, is left alone.
void PredictWithoutCorrections(const LevelScale& scale, const PanelModel& model,
                               const LevelCorrectionBlock (&corrections)[6],
                               ProfilePrediction* prediction);

// The range that holds 9 in 10 of `values` (at least one): the lowest and
// highest 5 % left out, linear between values.
std::array<double, 2> LikelyRange(const std::vector<double>& values);

// Fills the likely ranges of `prediction`: its profile predicted on each of
// `models` (at least two), the lowest and highest 5 % left out.
void PredictLikelyRanges(const std::vector<PanelModel>& models, ProfilePrediction* prediction);

}  // namespace lutorix
