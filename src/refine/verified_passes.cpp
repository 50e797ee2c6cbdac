#include "refine/verified_passes.h"

#include "ini/calibration_loader.h"
#include "model/noise_spread.h"
#include "model/reading_noise.h"
#include "model/verified_model.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

// The instrument's noise as the repeated patches of `readings` show it;
// `fallback` when they are too few.
NoiseLevel ReadingsNoise(const VerificationReadings& readings, const NoiseLevel& fallback) {
  PanelMeasurements repeats;
  for (const VerificationPatch& patch : readings.patches) {
    if (patch.count > 1) repeats.repeats.push_back({patch.xyz, patch.variance, patch.count});
  }
  NoiseLevel noise;
  return NoiseOfRepeats(repeats, &noise) ? noise : fallback;
}

}  // namespace

bool ReadVerifiedPass(Failure& failure, const VerifiedPassFiles& files, VerifiedPassInput* pass) {
  if (!IsRegularFile(files.calibration)) {
    return failure.Set("calibration file not found", files.calibration);
  }
  Calibration calibration;
  std::vector<CalibratedProfile> profiles;
  if (!LoadCalibration(failure, files.calibration, &calibration) ||
      !ProfilesOf(failure, calibration, files.calibration, &profiles)) {
    return false;
  }
  VerifiedPassInput read;
  bool found = false;
  for (const CalibratedProfile& profile : profiles) {
    if (profile.name == files.profile) read.profile = profile, found = true;
  }
  if (!found) {
    return failure.Set("calibration holds no such profile",
                       files.calibration + ": " + files.profile);
  }
  if (!IsRegularFile(files.readings)) {
    return failure.Set("verification readings not found", files.readings);
  }
  if (!ReadVerificationReadings(failure, files.readings, &read.readings) ||
      !CheckVerificationReadings(failure, read.readings, files.readings)) {
    return false;
  }
  if (!read.readings.profile.empty() && read.readings.profile != files.profile) {
    return failure.Set("verification readings were taken through another profile",
                       files.readings + ": " + read.readings.profile);
  }
  read.calibration = std::move(calibration);
  *pass = std::move(read);
  return true;
}

bool CorrectWithVerifiedPasses(Failure& failure, const std::vector<VerifiedPassInput>& passes,
                               PanelModel* model) {
  const NoiseLevel modelNoise = EstimateNoiseLevel(*model);
  std::vector<VerificationPass> corrections;
  for (const VerifiedPassInput& pass : passes) {
    VerificationPass correction;
    correction.noise = ReadingsNoise(pass.readings, modelNoise);
    for (const VerificationPatch& patch : pass.readings.patches) {
      ColorTriple drive{};
      for (int c = 0; c < 3; ++c) {
        drive[c] = DriveAt(pass.profile, c, patch.input[c], model->FullLevel());
      }
      correction.readings.push_back({drive, patch.xyz, patch.count, patch.variance});
    }
    corrections.push_back(std::move(correction));
  }
  PanelModel corrected;
  if (!CorrectWithVerification(failure, *model, VerificationShapes(*model), corrections,
                               &corrected)) {
    return false;
  }
  *model = std::move(corrected);
  return true;
}

}  // namespace lutorix
