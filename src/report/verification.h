// A calibration verified on the panel: one profile's ramps loaded, the
// panel measured again (cgats/verification_readings.h), and what was
// measured set beside what the report predicts of the same inputs. The
// figures are the report's (JudgeGreys), over the greys measured at whole
// inputs; the prediction's are over the same inputs, with the range 9 in 10
// of the panels the calibration's readings could as well have come from
// give (model/noise_spread.h). Readings that lie from the prediction far
// beyond what the two noises together allow (another panel's readings, or
// readings taken through another profile) are told, never judged silently.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "cgats/verification_readings.h"
#include "core/failure.h"
#include "model/reading_noise.h"
#include "report/grey_prediction.h"

namespace lutorix {

struct Report;

// The figures of a verification, in the order its table gives them.
enum VerifiedFigure : int {
  kFigureWhiteDeltaE = 0,
  kFigureWhiteDeltaXy,
  kFigureMeanGreyDeltaE,
  kFigureMaxGreyDeltaE,
  kFigureGammaAt50,
  kFigureContrast,
  kFigureWhiteLuminance,
  kFigureCount
};
using FigureValues = std::array<double, kFigureCount>;

struct FigureName {
  const char* text;  // "white CIEDE2000", ...
  int decimals;
};
extern const FigureName kFigureNames[kFigureCount];

// A patch as measured beside its prediction at the same drive.
struct VerifiedPatch {
  ColorTriple input{};      // 0..255 as sent
  ColorTriple drive{};      // through the profile's ramps, on the model's drive scale
  ColorTriple measured{};   // XYZ, cd/m2
  ColorTriple predicted{};  // XYZ, cd/m2
  // How far the reading lies from the prediction, in spreads of the two
  // noises together (the largest of X, Y, Z).
  double spreads = 0;
};

// A patch lies beyond the noise when it is further than this many spreads
// from the prediction. The spread takes the instrument's noise (at least
// the one a colorimeter is assumed to have), the prediction's spread over
// the redrawn panels and kAgreementShare of the patch's luminance, for what
// no noise draw covers: an instrument's inaccuracy on saturated colours
// (a wide-gamut red read beyond the diagram's edge), two instruments'
// calibrations, a panel's light between the measured levels.
constexpr double kContradictionSpreads = 2 * kNoiseSpreads;
constexpr double kAgreementShare = 0.01;
// The readings contradict the prediction when the white lies beyond the
// noise, or ContradictingPatches of them do: one in kContradictingShare, no
// fewer than kContradictingPatches. Readings of another panel, or through
// another profile, move nearly every patch; a sound panel's model may miss
// a few greys by more than its spread (the darkest greys of a tone with a
// gain and an offset, which its fit below the first measured level does
// not follow).
constexpr int kContradictingPatches = 3;
constexpr int kContradictingShare = 10;
int ContradictingPatches(std::size_t patches);

// How the text of a contradiction (ProfileVerification::contradiction)
// begins: a stored verdict's reason, which ends with it, gives it back.
extern const char kContradictionStart[];

// The measured white is taken from the greys measured from this input up
// (VerifyProfile), the reading at 255 among them.
constexpr double kWhiteFromInput = 240;

struct ProfileVerification {
  std::string readingsPath;
  std::size_t profileIndex = 0;  // its prediction in the report's profiles
  // The greys measured at whole inputs, ascending, and the prediction at
  // the same inputs, each with its CIEDE2000 from the target.
  std::vector<GreyLevel> measuredGreys;
  std::vector<GreyLevel> predictedGreys;
  // The reading at input 255 as read, and how many greys the measured white
  // was taken from (1: the reading alone).
  ColorTriple whiteReading{};
  int whiteReadings = 1;
  FigureValues measured{};
  FigureValues predicted{};
  std::array<std::array<double, 2>, kFigureCount> likely{};  // NaN when not drawn
  // Red, green and blue alone at input 255: xy measured and predicted.
  std::array<Chromaticity, 3> measuredPrimaries{};
  std::array<Chromaticity, 3> predictedPrimaries{};
  std::vector<VerifiedPatch> patches;  // every patch read, in the readings' order
  int farPatches = 0;                  // beyond kContradictionSpreads
  bool whiteFar = false;
  // Why the readings contradict the prediction ("" when they do not).
  std::string contradiction;
  // The verdict against the tolerances, as the caller judged it.
  bool judged = false;
  bool passed = true;
  std::string verdictReason;  // the limits missed
};

// Verifies profile `profileIndex` of `report` (built with its likely ranges)
// with `readings` (CheckVerificationReadings holds) read from
// `readingsPath`. A single reading of the white carries the instrument's
// noise whole, and the white's CIEDE2000 would move with it by up to 0.3;
// so the measured white is the prediction at input 255 scaled, on each of
// X, Y and Z, by the mean ratio of reading to prediction over the greys
// measured from kWhiteFromInput up (the reading alone when fewer than two
// are). False, with the failure recorded, when the figures cannot be
// computed (no black or white among the greys, or the measured white not
// brighter than the black).
[[nodiscard]] bool VerifyProfile(Failure& failure, const Report& report, std::size_t profileIndex,
                                 const VerificationReadings& readings,
                                 const std::string& readingsPath,
                                 ProfileVerification* verification);

// The plain-text table: per figure the measured value, the predicted one
// and the predicted likely range; LF line ends.
std::string VerificationTable(const Report& report, const ProfileVerification& verification);

}  // namespace lutorix
