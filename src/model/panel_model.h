// The panel model: what light the panel gives for a drive value on each
// channel, from its 16-level measurements alone. Each channel's luminance
// follows its measured ramp through a monotone curve (no overshoot between
// the levels). The chromaticity of the light each channel adds above the
// black is taken from each measured level (the reading less the black) and
// interpolated linearly between the levels. The panel's light is the black
// plus what each channel adds above it (additive mixing). The grey ramp is
// kept for comparison but takes no part in the prediction.
#pragma once

#include <array>
#include <vector>

#include "core/failure.h"
#include "core/level_scale.h"
#include "core/measurements.h"
#include "core/values.h"
#include "model/monotone_curve.h"

namespace lutorix {

// A panel's measurements as the model takes them.
struct PanelMeasurements {
  // The measured drive levels in strictly ascending order; levels[0] is the
  // level of the black reading (0) and the last one full drive.
  std::vector<double> levels;
  // The black: every channel at levels[0].
  Xyy black{};
  // By PanelRamp: the red, green, blue and grey ramps, one reading for each
  // level from levels[1] on (the red ramp drives red alone, the grey ramp
  // all three channels alike).
  std::array<std::vector<Xyy>, 4> ramps;
  // Patches that were read more than once (a reading above is then their
  // mean): the mean XYZ, the sample variance of X, Y and Z over the
  // readings, and their count. Their spread is a direct measure of the
  // instrument's noise (model/reading_noise.h).
  struct Repeat {
    ColorTriple xyz{};
    ColorTriple variance{};
    int count = 0;
  };
  std::vector<Repeat> repeats;
};

// The measurements in the tables measWhite/Red/Green/Blue (row 0 black, at
// scale.grid) as a reader left them. False, with `failure` set, when a
// table is not complete.
[[nodiscard]] bool MeasurementsFromTables(Failure& failure, const LevelScale& scale,
                                          const Measurements& tables, PanelMeasurements* out);

// XYZ (Y in cd/m2) of a reading. A reading without light (Y = 0) gives 0.
ColorTriple XyyToXyz(const Xyy& reading);

// The reading of XYZ `xyz`; one without light (Y or X + Y + Z not above 0)
// reads 0.
Xyy XyzToXyy(const ColorTriple& xyz);

class PanelModel {
 public:
  // Builds the model. False, with the failure recorded and `model`
  // unchanged, when the measurements are not usable: too few levels, levels
  // not ascending, a ramp of the wrong length, a value that is not a finite
  // number, or a chromaticity y of 0 or below on a reading with light
  // (above kReadingWithLight). Dim readings are taken as they are, a luminance a
  // little below zero or a chromaticity off the diagram included.
  // `readings`, when given, are the measurements the model's were made
  // from (model/measurement_smoothing.h); they take no part in the model.
  [[nodiscard]] static bool Build(Failure& failure, const PanelMeasurements& measurements,
                                  PanelModel* model, const PanelMeasurements* readings = nullptr);

  // Drive values are in the levels of the measurements: 0 to FullLevel();
  // values beyond the measured range are taken at the nearer end.
  double FullLevel() const { return measurements_.levels.back(); }

  // Luminance in cd/m2 of `channel` (kRampRed..kRampBlue) driven alone at
  // `drive`, the black included, and the drive at which it reaches
  // `luminance` (the smallest such drive; see MonotoneCurve::Inverse).
  double Luminance(int channel, double drive) const;
  double DriveForLuminance(int channel, double luminance) const;

  // Chromaticity (x, y) of the light `channel` adds above the black at
  // `drive`. At a level where a channel's reading is no brighter than the
  // black, the nearest level above (else below) with light stands in.
  std::array<double, 2> Chromaticity(int channel, double drive) const;

  // XYZ of `channel` driven alone at `drive`, the black included; a channel
  // never takes light away (a reading below the black counts as none).
  ColorTriple ChannelXyz(int channel, double drive) const;

  // XYZ of the black (every channel at 0).
  ColorTriple BlackXyz() const { return blackXyz_; }

  // The predicted XYZ (Y in cd/m2) of the panel driven at (R, G, B).
  ColorTriple PredictXyz(const ColorTriple& drive) const;

  const PanelMeasurements& measurements() const { return measurements_; }
  // The readings as measured: those given to Build, else the measurements.
  const PanelMeasurements& readings() const { return readings_; }

 private:
  PanelMeasurements measurements_;
  PanelMeasurements readings_;
  ColorTriple blackXyz_{};
  std::array<MonotoneCurve, 3> luminance_;
  // Per channel, per level: the chromaticity of the light above the black.
  std::array<std::vector<std::array<double, 2>>, 3> lightChromaticity_;
};

}  // namespace lutorix
