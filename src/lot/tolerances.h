// The limits a panel of a lot must keep, per profile, on the metrics the
// report predicts from the panel model: the defaults below, overridden by a
// tolerances file (INI text; see README "Production lots"):
//
//   [all]                    ; every profile, before the profile's own section
//   mean_grey_delta_e = 1.5
//   [sRGB Warm]              ; one profile, by its name
//   white_delta_xy = 0.008
//   max_grey_delta_e = none  ; no limit
//   [panel]                  ; the panel's own colours, whatever the profile
//   white_luminance = 200
//
// Lines are "key = value", "[section]", blank, or comments starting with ';'
// or '#'. An unknown section or key, a key outside a section, a value that
// is not a number >= 0 or "none" is an error naming the line.
#pragma once

#include <cmath>
#include <map>
#include <string>

#include "core/failure.h"

namespace lutorix {

constexpr double kNoLimit = INFINITY;

// The defaults are limits the standard calibration (-c) of a sound laptop
// panel, read with a colorimeter's noise, keeps with a margin, and that
// panels with strongly drifting primaries, channels dark over their first
// levels or very noisy readings miss (README "Production lots" gives the
// figures they were chosen on).
struct ProfileTolerances {
  double whiteDeltaE = 5.0;     // white_delta_e: largest white CIEDE2000 from the target
  double whiteDeltaXy = 0.005;  // white_delta_xy: largest distance in x, y from the target
  double meanGreyDeltaE = 5.0;  // mean_grey_delta_e: largest mean over the 256 inputs
  double maxGreyDeltaE = 6.5;   // max_grey_delta_e: largest at any input
  double gammaAt50 = 0.2;       // gamma_50: largest |gamma at 50 % - the target's exponent|
  double minContrast = 300.0;   // contrast: smallest white over black
};

// The defaults: the limits above for every profile but "Full", which follows
// the panel's own white and tone and is not judged (no limits).
ProfileTolerances DefaultTolerances(const std::string& profile);

// The limits on the panel itself, as measured and as the model sees it
// (lot_results.h PanelNative), whatever its calibration makes of it. The
// defaults pass every sound laptop panel and catch one that is dim, grey in
// its black or far off in its native white; the gamut is not judged unless
// a tolerances file asks.
struct PanelTolerances {
  double minWhiteLuminance = 100;  // white_luminance: smallest white, cd/m2
  double maxBlack = 1.0;           // black: largest black, cd/m2
  double minContrast = 300;        // contrast: smallest native white over black
  // The window the native white must lie in: a circle in x, y.
  double whiteX = 0.3127;     // native_white_x
  double whiteY = 0.3290;     // native_white_y
  double whiteRadius = 0.04;  // native_white_radius
  // Smallest share (%) of a colour space's triangle on the xy diagram that
  // the triangle of the panel's primaries covers.
  double minSrgbCoverage = 0;  // srgb_coverage
  double minP3Coverage = 0;    // dci_p3_coverage
};

// The keys of a tolerances file and the limit each sets, in the file's
// documented order. A key whose limit is a smallest value takes "none" as 0.
struct ToleranceKey {
  const char* name;
  double ProfileTolerances::*limit;
  bool smallest;
};
extern const ToleranceKey kToleranceKeys[6];

struct PanelToleranceKey {
  const char* name;
  double PanelTolerances::*limit;
  bool smallest;
};
extern const PanelToleranceKey kPanelToleranceKeys[8];

// The limit as lot.json and the records give it: no limit (a smallest of 0,
// or infinite) is kNoLimit.
double ShownLimit(double value, bool smallest);

// A limit as the records and lot.csv write it: "none" for no limit (as
// ShownLimit gives it), else the shortest text that reads back exactly.
std::string LimitText(double value);

// The limits in force as "key=value" pairs in the keys' order, joined by
// "; " (white_delta_e=5; white_delta_xy=0.005; ...), as a tolerances file
// would set them.
std::string LimitsText(const ProfileTolerances& limits);
std::string LimitsText(const PanelTolerances& limits);

// True for the name of a key a tolerances file sets ("white_delta_e", ...).
bool IsToleranceKey(const std::string& name);

class LotTolerances {
 public:
  // The limits of `profile` (a profile's name as the calibration holds it).
  ProfileTolerances For(const std::string& profile) const;

  // The limits on the panel itself (section [panel]).
  const PanelTolerances& panel() const { return panel_; }

  // Reads a tolerances file over the defaults. False, with `failure` saying
  // what is wrong and where ("line 4: unknown key white_dxy", on the path),
  // when the file cannot be read, is larger than 1 MiB or is not of this
  // form.
  [[nodiscard]] bool Read(Failure& failure, const std::string& path);

  // The same for the file's text (LF or CR LF line ends); the failure names
  // no path.
  [[nodiscard]] bool Parse(Failure& failure, const std::string& text);

 private:
  std::map<std::string, ProfileTolerances> byProfile_;  // every profile, filled on first use
  PanelTolerances panel_;
};

}  // namespace lutorix
