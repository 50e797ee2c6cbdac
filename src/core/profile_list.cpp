#include "core/profile_list.h"

namespace lutorix {

namespace {

constexpr double kTone = 2.2;
constexpr double kRec709Tone = 2.4;

}  // namespace

const ProfileInfo kProfiles[kKavexProfileCount] = {
    {"sRGB (Default)", 0, {1, 7, 13}, 1, {0.95047, 1.0, 1.08883}, kTone, 1},
    {"sRGB Cool", 4, {2, 8, 14}, 2, {0.971498, 1.0, 1.438903}, kTone, 2},
    {"sRGB Warm", 5, {0, 6, 12}, 0, {0.96422, 1.0, 0.82521}, kTone, 0},
    {"Rec.709", 2, {18, 19, 20}, 6, {0.95047, 1.0, 1.08883}, kRec709Tone, 1},
    {"Full", 3, {21, 22, 23}, kNativeWhiteKey, {0.0, 0.0, 0.0}, kTone, kNativeWhiteKey},
    {"sRGB 5600k", 6, {3, 9, 15}, 3, {0.973808, 1.0, 0.975354}, kTone, 3},
    {"sRGB 4700k", 7, {4, 10, 16}, 4, {0.987423, 1.0, 0.801145}, kTone, 4},
    {"sRGB 4400k", 8, {5, 11, 17}, 5, {0.995285, 1.0, 0.736268}, kTone, 5},
};

const ProfileInfo* FindProfileNamed(const std::string& name) {
  for (const ProfileInfo& profile : kProfiles) {
    if (name == profile.name) return &profile;
  }
  return nullptr;
}

const ProfileInfo* ProfileOfWhiteKey(int key) {
  if (key < 0) return nullptr;
  for (const ProfileInfo& profile : kProfiles) {
    if (profile.whiteKey == key) return &profile;
  }
  return nullptr;
}

bool FindRampOwner(unsigned rampList, std::size_t* profile, int* channel) {
  for (std::size_t p = 0; p < kKavexProfileCount; ++p) {
    for (int c = 0; c < 3; ++c) {
      if (kProfiles[p].rampList[c] == rampList) {
        *profile = p;
        *channel = c;
        return true;
      }
    }
  }
  return false;
}

}  // namespace lutorix
