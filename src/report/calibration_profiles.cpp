#include "report/calibration_profiles.h"

#include <algorithm>
#include <cmath>

#include "core/profile_list.h"

namespace lutorix {

namespace {

CalibratedProfile ProfileOf(const CalibrationProfile& read, const ProfileInfo& info) {
  CalibratedProfile profile;
  profile.name = info.name;
  profile.record = read.record;
  profile.ramps = read.ramps;
  profile.nativeWhite = info.whiteKey == kNativeWhiteKey;
  if (!profile.nativeWhite) profile.targetWhite = {info.white[0], info.white[1], info.white[2]};
  profile.toneExponent = info.toneExponent;
  return profile;
}

}  // namespace

bool ProfilesOf(Failure& failure, const Calibration& calibration, const std::string& source,
                std::vector<CalibratedProfile>* profiles) {
  std::vector<CalibratedProfile> found;
  for (const CalibrationProfile& read : calibration.profiles) {
    const ProfileInfo* info = FindProfileNamed(read.name);
    if (info == nullptr) return failure.Set("calibration holds an unknown profile", read.name);
    found.push_back(ProfileOf(read, *info));
  }
  if (found.empty()) return failure.Set("calibration holds no profile", source);
  *profiles = std::move(found);
  return true;
}

bool ProfilesFromImage(Failure& failure, const CtDatImage& image, const std::string& source,
                       std::vector<CalibratedProfile>* profiles) {
  return ProfilesOf(failure, CalibrationFromImage(image.data()), source, profiles);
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
