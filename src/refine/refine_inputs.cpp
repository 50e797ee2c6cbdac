#include "refine/refine_inputs.h"

#include "calibration/calibration_file.h"
#include "driver/globals.h"
#include "model/measurement_file.h"
#include "model/measurement_smoothing.h"

namespace lutorix {

bool ReadRefineMeasurements(const std::string& path, PanelModel* model) {
  if (!g_Run.calibration) return g_Run.Fail("no calibration object for the readers", path);
  PanelMeasurements measurements;
  bool binary = false;
  if (!ReadMeasurementFile(path, &measurements, &binary)) return false;
  // The identifier of the command line wins over the one a binary file names.
  if (binary) g_Run.calibration->SetDisplay(g_Run.panelId);
  return BuildFittedModel(measurements, model);
}

}  // namespace lutorix
