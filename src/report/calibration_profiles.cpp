#include "report/calibration_profiles.h"

#include <algorithm>
#include <cmath>

#include "calibration/profile_table.h"
#include "calibration/ramp_levels.h"
#include "platform/byte_order.h"

namespace lutorix {

namespace {

// What each profile aims at, in the order of kProfiles: the key of its white
// in WhitePoints() (-1: the panel's own white) and its tone exponent.
struct ProfileTarget {
  int whiteKey;
  double toneExponent;
};
constexpr ProfileTarget kTargets[kKavexProfileCount] = {
    {1, 2.2}, {2, 2.2}, {0, 2.2}, {6, 2.4}, {-1, 2.2}, {3, 2.2}, {4, 2.2}, {5, 2.2},
};

std::string RecordName(const CtDatImage& image, std::size_t record) {
  const uint8_t* field = image.data() + RecordOffset(record) + kRecordName;
  const uint8_t* end = std::find(field, field + kNameSize, uint8_t{0});
  return std::string(field, end);
}

bool FindProfile(const std::string& name, std::size_t* index) {
  for (std::size_t p = 0; p < kKavexProfileCount; ++p) {
    if (name == kProfiles[p].name) {
      *index = p;
      return true;
    }
  }
  return false;
}

CalibratedProfile ProfileAt(const CtDatImage& image, std::size_t record, std::size_t index) {
  CalibratedProfile profile;
  profile.name = kProfiles[index].name;
  profile.record = record;
  for (int c = 0; c < 3; ++c) {
    const uint8_t* ramp = image.data() + RecordOffset(record) + RampOffset(c);
    for (std::size_t i = 0; i < kRampLength; ++i) {
      profile.ramps[static_cast<std::size_t>(c)][i] = LoadLE16(ramp + 2 * i);
    }
  }
  const ProfileTarget& target = kTargets[index];
  profile.nativeWhite = target.whiteKey < 0;
  if (!profile.nativeWhite) profile.targetWhite = WhitePoints().at(target.whiteKey);
  profile.toneExponent = target.toneExponent;
  return profile;
}

uint16_t LargestEntry(const std::vector<CalibratedProfile>& profiles) {
  uint16_t largest = 0;
  for (const CalibratedProfile& p : profiles) {
    for (const Ramp& ramp : p.ramps) {
      largest = std::max(largest, *std::max_element(ramp.begin(), ramp.end()));
    }
  }
  return largest;
}

}  // namespace

bool ProfilesFromImage(RunState& run, const CtDatImage& image, const std::string& source,
                       std::vector<CalibratedProfile>* profiles) {
  std::vector<CalibratedProfile> found;
  for (std::size_t record = 0; record < kProfileRecordCount; ++record) {
    const std::string name = RecordName(image, record);
    if (name.empty()) continue;
    std::size_t index = 0;
    if (!FindProfile(name, &index)) return run.Fail("calibration holds an unknown profile", name);
    found.push_back(ProfileAt(image, record, index));
  }
  if (found.empty()) return run.Fail("calibration holds no profile", source);
  if (LevelsOfLargestEntry(LargestEntry(found)) == RampLevels::kSevenBit) {
    for (CalibratedProfile& profile : found) {
      for (Ramp& ramp : profile.ramps) ramp = FullScaleFromSevenBit(ramp);
    }
  }
  *profiles = std::move(found);
  return true;
}

double DriveAt(const CalibratedProfile& profile, int channel, double input, double fullLevel) {
  const Ramp& ramp = profile.ramps[static_cast<std::size_t>(channel)];
  const double last = static_cast<double>(kRampLength - 1);
  const double at = std::clamp(input, 0.0, last);
  const std::size_t i = static_cast<std::size_t>(std::floor(at));
  const std::size_t j = std::min(i + 1, kRampLength - 1);
  const double t = at - static_cast<double>(i);
  const double entry = ramp[i] + t * (static_cast<double>(ramp[j]) - ramp[i]);
  return entry / kRampFullScale * fullLevel;
}

ColorTriple DrivesAt(const CalibratedProfile& profile, double input, double fullLevel) {
  return {DriveAt(profile, 0, input, fullLevel), DriveAt(profile, 1, input, fullLevel),
          DriveAt(profile, 2, input, fullLevel)};
}

}  // namespace lutorix
