// ICC display profiles that carry a calibration: version 2.4 so that older
// loaders read them, with the profile's three ramps in the 'vcgt' tag.
// Builds without LittleCMS have no ICC export; IccExportAvailable says which.
#pragma once

#include <cstdint>
#include <vector>

#include "export/calibration_source.h"
#include "export/native_panel.h"

namespace lutorix {

// True when this build can write ICC profiles.
bool IccExportAvailable();

// The bytes of the display profile of `profile`: a 'vcgt' tag with its Red,
// Green and Blue ramps (256 entries of 16 bits each) and, for the
// matrix-shaper tags, the measured panel `native` or, when it is null, sRGB
// (D65 white, sRGB primaries and tone curve). The media white point is the
// panel's white (sRGB: D65), as version 2 profiles give it. False, with the
// failure recorded, when the profile cannot be built or this build has no
// ICC export.
bool BuildIccProfile(const Calibration& calibration, const CalibrationProfile& profile,
                     const NativePanel* native, std::vector<uint8_t>* bytes);

}  // namespace lutorix
