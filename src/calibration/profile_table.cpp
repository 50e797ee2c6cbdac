#include "calibration/profile_table.h"

#include "calibration/text_format.h"

namespace lutorix {

const ProfileInfo kProfiles[kKavexProfileCount] = {
    {"sRGB (Default)", 0, {1, 7, 13}}, {"sRGB Cool", 4, {2, 8, 14}},
    {"sRGB Warm", 5, {0, 6, 12}},      {"Rec.709", 2, {18, 19, 20}},
    {"Full", 3, {21, 22, 23}},         {"sRGB 5600k", 6, {3, 9, 15}},
    {"sRGB 4700k", 7, {4, 10, 16}},    {"sRGB 4400k", 8, {5, 11, 17}},
};

const char* const kChannelNames[3] = {"Red", "Green", "Blue"};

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

std::string FormatRampLine(int channel, std::size_t n, int32_t value) {
  return FormatText("%s[%i]=%d\n", kChannelNames[channel], static_cast<int>(n), value);
}

}  // namespace lutorix
