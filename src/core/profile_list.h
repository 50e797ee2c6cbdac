// The colour profiles the program makes, in one table: each one's name, the
// Type its CT.dat record carries, the white it balances grey to, the tone
// curve it aims at and the curve types of its three ramps. The order is that
// of the sections of gm_1.ini and of the records of CT.dat.
//
// White-point keys 0..6 number the computed profiles: 0 "sRGB Warm" (D50),
// 1 "sRGB (Default)" (D65), 2 "sRGB Cool" (about 9300 K), 3 "sRGB 5600k",
// 4 "sRGB 4700k", 5 "sRGB 4400k", 6 "Rec.709" (D65). "Full" is not computed:
// it keeps the identity ramp and the panel's own white.
//
// A ramp is numbered by its curve type, t = key + 6 * channel for keys 0..5
// (channel 0 red, 1 green, 2 blue) and t = 18 + channel for key 6; "Full"'s
// ramps are numbered 21, 22, 23 after them. The calibration object keeps its
// ramps under the same numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lutorix {

constexpr int kWhiteKeyCount = 7;    // keys 0..6
constexpr int kNativeWhiteKey = -1;  // "Full": the panel's own white

struct ProfileInfo {
  const char* name;
  int32_t type;          // the record's Type field
  unsigned rampList[3];  // curve type of the Red, Green and Blue ramp
  int whiteKey;          // 0..6, or kNativeWhiteKey
  double white[3];       // target white, XYZ with Y = 1 (zero for "Full")
  double toneExponent;   // target tone curve: input share ^ exponent
  int correctionKey;     // the key whose level corrections the ramps take
};

constexpr std::size_t kBasicProfileCount = 5;  // CCalibrationFile
constexpr std::size_t kKavexProfileCount = 8;  // KavexCalibrationFile
constexpr std::size_t kFullProfile = 4;

extern const ProfileInfo kProfiles[kKavexProfileCount];

// The profile called `name` (exactly), or null.
const ProfileInfo* FindProfileNamed(const std::string& name);
// The computed profile of white-point key `key`, or null for a key outside
// 0..6.
const ProfileInfo* ProfileOfWhiteKey(int key);
// The profile and channel (0 Red, 1 Green, 2 Blue) whose ramp has curve type
// `rampList`; false for a number that is no ramp.
bool FindRampOwner(unsigned rampList, std::size_t* profile, int* channel);

}  // namespace lutorix
