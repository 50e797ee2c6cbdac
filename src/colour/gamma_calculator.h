// The gamma-ramp computation: turns the measurement tables into the 21
// ramps (seven white points x three channels), which the caller hands to its
// calibration object.
//
// Curve type t names a ramp: t = key + 6 * channel for white-point keys 0..5
// (channel 0 red, 1 green, 2 blue) and t = 18 + channel for key 6. Each ramp
// starts as a 16-knot control curve, controlCurves[t] (knot j at drive level
// scale.grid[j]); the calculator takes its own copy of them, adjusts knots
// 1..15 of the copy and samples a natural cubic spline through them at every
// drive level. The control curves it was given are left as they were.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/level_scale.h"
#include "core/measurements.h"
#include "core/values.h"

namespace lutorix {

class CCalibrationFile;

// One computed ramp: its curve type and its points (drive level, ramp value).
struct ComputedRamp {
  int type;
  Curve points;
};
// The ramps of one computation in the order it computed them.
using ComputedRamps = std::vector<ComputedRamp>;

// Hands each ramp to `calibration` (SetRamp under its curve type), in order.
void DeliverRamps(const ComputedRamps& ramps, CCalibrationFile& calibration);

// The curve type of a (channel, key) pair; 0 for any pair outside the table.
int CurveTypeFor(int channel, int key);

// "<profile>/<channel>" for a curve type, e.g. "Rec.709/Green".
std::string RampName(int type);

// Round half up (toward +infinity at .5) on doubles, without ever converting
// to an integer type: trunc(v) + 1 when trunc(v + 0.5) > trunc(v).
double NearestRampValue(double v);

// Clamps the points into the level and output ranges, then replaces every y
// that lies more than 50 % off the straight line from black to the last
// point (or is not a number) by the line's value. Always true.
bool RejectOutliers(const LevelScale& scale, Curve& curve);

// Appends the natural spline through `knots` (two or more) sampled at drive
// levels 0 .. scale.inputMax, clamped to 0 .. scale.outputMax.
void SampleSpline(const LevelScale& scale, const Curve& knots, Curve& out);

// Relative knot corrections: knot i + 1 of `curve` becomes y + (T/1000)*y,
// T = block[channel][i], for i = 0..14 while the curve has that knot.
void ApplyLevelCorrections(Curve& curve, const LevelCorrectionBlock& block, int channel);

class CGammaCalculator {
 public:
  // A computation on `measured` (its chromaticity records, the luminance
  // curves of its primaries and its level corrections) on `levelScale`,
  // starting from a copy of `startCurves` (index = curve type). `measured`
  // must outlive the calculator.
  CGammaCalculator(const LevelScale& levelScale, const Measurements& measured,
                   const std::vector<Curve>& startCurves)
      : scale(levelScale), measurements(measured), controlCurves(startCurves) {}

  // Clears `out` and copies the calculator's control curve of `type` (as the
  // computation has adjusted it so far) into it; false (out empty) when type
  // is not a curve type.
  bool GetControlCurve(int type, Curve& out) const;

  // Appends the ramp of `type` to the computed ramps. True for every curve
  // type; false (nothing appended) otherwise.
  bool SetResultCurve(int type, const Curve& curve);
  // The ramps computed so far, in the order they were computed.
  const ComputedRamps& Results() const { return results; }

  // rgbToXyz and xyzToRgb of one chromaticity record.
  void ComputeConversionMatrices(const Chromaticities& record);

  // The computation without level-correction table: balance for keys 0, 1
  // and 2 (key 6 follows key 1), straight ramps for keys 3, 4 and 5; the
  // ramps go to `ramps` in curve-type order. False, with `failure`
  // set and `ramps` left as it was, when a ramp would carry a value that is
  // not a number.
  [[nodiscard]] bool CalculateBasicRamps(Failure& failure, ComputedRamps* ramps);

  // Response model of the three primaries, from the measurements'
  // lumaRed/Green/Blue.
  void AnalyzeResponse();
  // For each (drive level, ramp value) point of `curve`, the luminance that
  // ramp value produces on `channel`; the first output point is (0, black).
  void PredictLuminance(const Curve& curve, Curve& out, int channel) const;
  // The ramp value that makes `channel` give `luminance`; 0 when no pair of
  // neighbouring drive levels brackets it.
  double InvertResponse(double luminance, int channel) const;

  // The full computation: balance for all seven white points, then each
  // channel inverted through the measured response to follow a power law,
  // with the level corrections applied; the ramps go to `ramps` white point
  // by white point in key order, red, green, blue. False as for
  // CalculateBasicRamps.
  [[nodiscard]] bool CalculateCorrectedRamps(Failure& failure, ComputedRamps* ramps);
  // Power-law encoding of a Rec.709 balance triple, the exponent adapted to
  // the measured local gamma of each primary at grid entry `index`.
  void EncodeAdaptiveGamma(ColorTriple& triple, int index) const;
  // Builds the three ramps of every white point and appends them to the
  // results; false, with `failure` set, when a ramp carries a value that is
  // not a number.
  bool BuildAllProfiles(Failure& failure);
  // The three ramps of one profile from its three control curves.
  void BuildProfileCurves(std::array<Curve, 3>& inputs, const LevelCorrectionBlock& block,
                          double exponent, std::array<Curve, 3>& outputs) const;
  // Knots whose predicted luminance follows (level/max)^exponent between the
  // black and the top luminance of `luminance`.
  void BuildTargetCurve(const Curve& luminance, Curve& out, int channel, double exponent) const;

  // Response model, per primary (0 red, 1 green, 2 blue); luminance in the
  // unit of the measurements.
  std::array<Curve, 3> responseCurves;       // (drive level, luminance >= 0)
  std::array<Curve, 3> normalizedResponses;  // sample k for drive level k, both axes 0..1
  std::array<Curve, 3> normalizedKnots;      // measured knots on the 0..1 scales
  Curve levelRamp;                           // copy of the linear full curve
  std::array<std::map<double, double>, 3> responseMaps;  // ramp value -> luminance
  Matrix3 rgbToXyz{};
  Matrix3 xyzToRgb{};

  // Level tables of the computation: one entry per chromaticity record after
  // the first (entry k belongs to grid level k + 1). The XYZ-to-RGB matrices,
  // the balance triples of keys 0..2 (basic computation) and those of every
  // white point by key (corrected computation).
  std::vector<Matrix3> levelXyzToRgb;
  std::map<int, std::array<ColorTriple, 3>> levelBalance;
  std::map<int, std::map<int, ColorTriple>> levelBalanceByKey;

 private:
  LevelScale scale;
  const Measurements& measurements;
  // The control curves this computation adjusts (index = curve type).
  std::vector<Curve> controlCurves;
  ComputedRamps results;
  void BuildLevelMatrices();
  bool KeepRamp(Failure& failure, int type, const Curve& ramp);
};

}  // namespace lutorix
