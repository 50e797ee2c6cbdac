#include "refine/refine_inputs.h"

#include "calibration/calibration_file.h"
#include "model/measurement_file.h"
#include "model/measurement_smoothing.h"

namespace lutorix {

bool ReadRefineMeasurements(RunState& run, const std::string& path, PanelModel* model,
                            MeasurementFileFacts* facts) {
  if (!run.calibration) return run.Fail("no calibration object for the readers", path);
  PanelMeasurements measurements;
  MeasurementFileFacts read;
  if (!facts) facts = &read;
  if (!ReadMeasurementFile(run, path, &measurements, facts)) return false;
  // The identifier of the command line wins over the one a binary file names.
  if (facts->binary) run.calibration->SetDisplay(run.measurements.panelId);
  return BuildFittedModel(run.failure, measurements, model);
}

}  // namespace lutorix
