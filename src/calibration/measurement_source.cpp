#include "calibration/measurement_source.h"

#include "calibration/calibration_file.h"

namespace lutorix {

bool TakeMeasurementSource(RunState& run, const MeasurementSource& read) {
  if (!run.calibration) return run.Fail("no calibration object to fill", read.opened);
  if (read.headerComment) run.calibration->SetHeaderComment(*read.headerComment);
  if (read.nativeGamut) run.calibration->SetNativeGamut(*read.nativeGamut);
  if (read.display) run.calibration->SetDisplay(*read.display);
  std::string panelId = std::move(run.measurements.panelId);
  run.measurements = read.measurements;
  run.measurements.panelId = std::move(panelId);
  if (!read.ok()) run.failure = read.failure;
  return read.ok();
}

}  // namespace lutorix
