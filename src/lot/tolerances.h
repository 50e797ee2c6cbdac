// The limits a panel of a lot must keep, per profile, on the metrics the
// report predicts from the panel model: the defaults below, overridden by a
// tolerances file (INI text; see README "Production lots"):
//
//   [all]                    ; every profile, before the profile's own section
//   mean_grey_delta_e = 1.5
//   [sRGB Warm]              ; one profile, by its name
//   white_delta_xy = 0.008
//   max_grey_delta_e = none  ; no limit
//
// Lines are "key = value", "[section]", blank, or comments starting with ';'
// or '#'. An unknown section or key, a key outside a section, a value that
// is not a number >= 0 or "none" is an error naming the line.
#pragma once

#include <cmath>
#include <map>
#include <string>

namespace lutorix {

constexpr double kNoLimit = INFINITY;

// The defaults are limits the standard calibration (-c) of a sound laptop
// panel, read with a colorimeter's noise, keeps with a margin (on 40
// simulated panels of one kind: whites up to 2.85, means up to 2.26,
// largest 4.92), and that panels with strongly drifting primaries, channels
// dark over their first levels or very noisy readings miss.
struct ProfileTolerances {
  double whiteDeltaE = 3.0;     // white_delta_e: largest white CIEDE2000 from the target
  double whiteDeltaXy = 0.005;  // white_delta_xy: largest distance in x, y from the target
  double meanGreyDeltaE = 2.5;  // mean_grey_delta_e: largest mean over the 256 inputs
  double maxGreyDeltaE = 6.0;   // max_grey_delta_e: largest at any input
  double gammaAt50 = 0.2;       // gamma_50: largest |gamma at 50 % - the target's exponent|
  double minContrast = 300.0;   // contrast: smallest white over black
};

// The defaults: the limits above for every profile but "Full", which follows
// the panel's own white and tone and is not judged (no limits).
ProfileTolerances DefaultTolerances(const std::string& profile);

// The keys of a tolerances file and the limit each sets, in the file's
// documented order.
struct ToleranceKey {
  const char* name;
  double ProfileTolerances::*limit;
};
extern const ToleranceKey kToleranceKeys[6];

// True for the name of a key a tolerances file sets ("white_delta_e", ...).
bool IsToleranceKey(const std::string& name);

class LotTolerances {
 public:
  // The limits of `profile` (a profile's name as the calibration holds it).
  ProfileTolerances For(const std::string& profile) const;

  // Reads a tolerances file over the defaults. False, with `error` saying
  // what is wrong and where ("line 4: unknown key white_dxy"), when the file
  // cannot be read, is larger than 1 MiB or is not of this form.
  bool Read(const std::string& path, std::string* error);

  // The same for the file's text (LF or CR LF line ends).
  bool Parse(const std::string& text, std::string* error);

 private:
  std::map<std::string, ProfileTolerances> byProfile_;  // every profile, filled on first use
};

}  // namespace lutorix
