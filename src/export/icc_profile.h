// ICC display profiles that carry a calibration: version 2.4 so that older
// loaders read them, with the profile's three ramps in the 'vcgt' tag.
// Builds without LittleCMS have no ICC export; IccExportAvailable says which.
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/calibration_image.h"
#include "core/run_state.h"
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
bool BuildIccProfile(RunState& run, const Calibration& calibration, const CalibrationProfile& profile,
                     const NativePanel* calibrated, std::vector<uint8_t>* bytes);

}  // namespace lutorix
