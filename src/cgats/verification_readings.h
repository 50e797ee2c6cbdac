// Verification readings: a calibrated panel measured again with one
// profile's ramps loaded. Each patch is an input (R, G, B of 0..255, as a
// test image sends them, before the loaded ramps turn them into drives) and
// what the instrument read of it.
//
// Two forms are read:
//   - CGATS (.ti3) as dispread writes it for the verification patch list:
//     the fields RGB_R, RGB_G, RGB_B (percent of input 255) and XYZ_X,
//     XYZ_Y, XYZ_Z or XYY_X, XYY_Y, XYY_CAPY, absolute or normalised as a
//     measurement .ti3 (cgats/cgats_measurements.h); the keyword
//     VERIFIED_PROFILE, when given, names the profile that was loaded.
//   - CSV: lines "R,G,B,x,y,Y" (R, G, B the input, 0..255; x, y the
//     chromaticity, Y in cd/m2), an optional header line "R,G,B,x,y,Y" and
//     an optional line "profile,NAME" naming the profile; CR LF or LF.
// A patch read more than once is averaged (X, Y, Z summed in file order and
// divided by their count), its sample variance kept.
#pragma once

#include <string>
#include <vector>

#include "core/failure.h"
#include "core/values.h"

namespace lutorix {

// The least a verification must hold: the black (input 0 on every channel),
// the grey at each of the 16 grid inputs 0, 17, .. 255 (the white among
// them), and each primary alone at input 255.
constexpr int kVerificationGridInputs = 16;

struct VerificationPatch {
  ColorTriple input{};     // R, G, B as sent, 0..255
  ColorTriple xyz{};       // absolute X, Y, Z (cd/m2), the mean of the readings
  int count = 0;           // readings of this input
  ColorTriple variance{};  // sample variance of X, Y, Z over them (0 for one)
  int line = 0;            // the line of its first reading
};

struct VerificationReadings {
  std::string profile;     // the profile the file names; "" when it names none
  std::string instrument;  // TARGET_INSTRUMENT of a .ti3; "" otherwise
  std::vector<VerificationPatch> patches;  // one per input, in the order first read
};

}  // namespace lutorix
