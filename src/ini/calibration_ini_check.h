// A calibration INI (gm_1.ini and its relatives) judged from its text, line by
// line, as the program reads it: what it holds, what a reader passes over,
// defaults or bends, and what makes the readers refuse it. The INI reader and
// --info both take a file's faults from here.
//
// The readers refuse a file that would leave a value in use to a built-in
// default, or bend one, since the calibration read would not be the one the
// file holds:
//   - no [NativeGamut] Rx, Ry, Gx, Gy, Bx, By, Wx or Wy, or one that is no
//     number (it would read as 0);
//   - no [Display] PNPID (the reader would put in AUO12EF);
//   - no profile listed in [ColorProfileTypes];
//   - for each of the first eight profiles listed, a ramp entry in use that
//     is missing (it would repeat the entry before it): Red, Green and Blue
//     [0] to [255], or [0] to [127] in a 7-bit calibration (one whose ramp
//     entries are all 1023 or less), whose further entries are not used;
//   - any ramp entry that is no whole number 0..65535 ("70000" would read as
//     4464, "-5" as 65531, "25x0" as 25).
// The [Matrix_..] and [ColorProfileData_..] keys may be left out: the
// program writes every one of them with the value the reader puts in for a
// missing one. An empty PNPID is read as empty.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calibration/calibration_image.h"
#include "calibration/ramp_levels.h"
#include "ini/ini_document.h"

namespace lutorix {

// One listed profile as the reader reads it: a missing or broken ramp entry
// repeats the number read before it (0 at the start of the profile), and each
// entry keeps its low 16 bits.
struct CalibrationIniProfile {
  std::string name;
  int64_t type = 0;  // [ColorProfileData_..] Type; 0 when missing
  std::array<Ramp, 3> ramps{};
};

struct CalibrationIniCheck {
  std::optional<std::string> identifier;  // [Display] PNPID; none when missing
  std::array<double, 8> gamut{};  // Rx..Wy as the reader keeps them (single precision)
  std::vector<std::string> names;                // the values of [ColorProfileTypes]
  std::vector<CalibrationIniProfile> profiles;   // the first eight names
  RampLevels levels = RampLevels::kEightBit;

  // What --info lists, by its checks, each problem starting with the line it
  // lies on where there is one.
  std::vector<std::string> identifierProblems, gamutProblems, listProblems, sectionProblems,
      unknownKeys, duplicateKeys, missingKeys, rampValues;

  // The first fault the readers refuse the file for, as the one line that
  // says so ("gm_1.ini line 812: Blue[255]=70000 is no whole number
  // 0..65535"); empty when the readers take the file.
  std::string refusal;
};

CalibrationIniCheck CheckCalibrationIni(const IniDocument& ini);

}  // namespace lutorix
