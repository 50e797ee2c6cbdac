// ICC display profiles that carry a calibration: version 2.4 so that older
// loaders read them, with the profile's three ramps in the 'vcgt' tag.
// Builds without LittleCMS have no ICC export; IccExportAvailable says which.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "calibration/calibration_image.h"
#include "core/failure.h"
#include "export/native_panel.h"

namespace lutorix {

// True when this build can write ICC profiles.
bool IccExportAvailable();

// The bytes of the display profile of `profile`: a 'vcgt' tag with its Red,
// Green and Blue ramps (256 entries of 16 bits each) and matrix-shaper tags
// that describe the display with those ramps loaded: the panel `calibrated`
// (NativePanelFromMeasurements with the profile's ramps) or, when it is
// null, the profile's target white and tone (TargetOfProfile) on sRGB
// primaries. The media white point is that white, as version 2 profiles
// give it; the description names the panel and the profile. False, with
// the failure recorded, when the profile cannot be built or this build has
// no ICC export.
// What a profile records beside the display it describes, each part when
// known: the measurements it was made from as CGATS text (.ti3), the
// instrument that took them, and when the calibration was made (UTC).
struct ProfileProvenance {
  std::string measurements;
  std::string instrument;
  bool calibrationTimeKnown = false;
  std::tm calibrationTime{};
};

// As BuildIccProfile below, the profile also records `provenance`: 'targ'
// (the measurements), 'calt' (the calibration's time) and the metadata
// dictionary 'meta' with the keys colord gives its profiles (CMF_product,
// CMF_binary, DATA_source "calib", MAPPING_device_id the panel identifier,
// MEASUREMENT_device the instrument, and with `calibrated` the accuracy of
// the panel model it is drawn from, ACCURACY_dE76_avg, _max and _rms). With
// `calibrated` it states the white's luminance ('lumi', the absolute XYZ in
// cd/m2) and the black point ('bkpt', relative to the white's Y = 1).
[[nodiscard]] bool BuildIccProfile(Failure& failure, const Calibration& calibration,
                                   const CalibrationProfile& profile, const NativePanel* calibrated,
                                   const ProfileProvenance& provenance,
                                   std::vector<uint8_t>* bytes);

[[nodiscard]] inline bool BuildIccProfile(Failure& failure, const Calibration& calibration,
                                          const CalibrationProfile& profile,
                                          const NativePanel* calibrated,
                                          std::vector<uint8_t>* bytes) {
  return BuildIccProfile(failure, calibration, profile, calibrated, ProfileProvenance{}, bytes);
}

}  // namespace lutorix
