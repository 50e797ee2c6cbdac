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

// Reads the verification readings at `path`: CGATS when the file is CGATS
// text, else CSV. An input within 0.05 of a whole input is that input.
// False, with the failure recorded against the path, when the file cannot
// be read, is too large (as ReadCgatsFile, or a CSV whose lines do not end
// within kMaxCsvLeadingBytes), is malformed (a line not of the form, a
// number that does not read, an input outside 0..255) or holds no
// display's RGB readings.
[[nodiscard]] bool ReadVerificationReadings(Failure& failure, const std::string& path,
                                            VerificationReadings* readings);

// False, with the failure naming the first patch missing (and how many are)
// against `path`, when `readings` lack one of the patches a verification
// needs (kVerificationGridInputs).
[[nodiscard]] bool CheckVerificationReadings(Failure& failure, const VerificationReadings& readings,
                                             const std::string& path);

// The patch of `input`, or null.
const VerificationPatch* FindVerificationPatch(const VerificationReadings& readings,
                                               const ColorTriple& input);

}  // namespace lutorix
