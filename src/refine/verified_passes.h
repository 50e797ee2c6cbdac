// The second pass of the refined calibration: the verification readings of
// calibrations the panel was measured through (--refine ... --verified
// CALIBRATION PROFILE READINGS), read and turned into readings at known
// drives, and the panel model corrected with them (model/verified_model.h).
#pragma once

#include <string>
#include <vector>

#include "cgats/verification_readings.h"
#include "core/failure.h"
#include "model/panel_model.h"
#include "report/calibration_profiles.h"

namespace lutorix {

// What one pass names: a calibration (CT.dat or gm_1.ini), the profile of it
// that was loaded, and the readings taken through that profile.
struct VerifiedPassFiles {
  std::string calibration;
  std::string profile;
  std::string readings;
};

// One pass read: the calibration, the loaded profile's ramps and the
// readings.
struct VerifiedPassInput {
  Calibration calibration;
  CalibratedProfile profile;
  VerificationReadings readings;
};

// Reads one pass's files. False, with the failure recorded, when the
// calibration is missing or unreadable or holds no profile of that name,
// or the readings are missing, unreadable, lack a patch a verification
// needs, or name another profile than the one given.
[[nodiscard]] bool ReadVerifiedPass(Failure& failure, const VerifiedPassFiles& files,
                                    VerifiedPassInput* pass);

// `model` corrected with the passes in the order given: each patch read at
// the drives its profile's ramps give its input on the model's drive scale,
// weighed by the noise its repeats show when they are enough, else by the
// noise of the model's own readings. False, with the failure recorded and
// `model` unchanged, when the correction makes no model.
[[nodiscard]] bool CorrectWithVerifiedPasses(Failure& failure,
                                             const std::vector<VerifiedPassInput>& passes,
                                             PanelModel* model);

}  // namespace lutorix
