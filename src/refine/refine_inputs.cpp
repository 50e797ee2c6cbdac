#include "refine/refine_inputs.h"

#include "calibration/calibration_file.h"
#include "driver/globals.h"
#include "input/measurement_csv.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "refine/measurement_smoothing.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

bool ReadRefineMeasurements(const std::string& path, PanelModel* model) {
  if (!g_CalibrationFile) return Fail("no calibration object for the readers", path);
  if (!IsRegularFile(path)) return Fail("measurement file not found", path);
  const bool bin = Contains(path, ".bin");
  const bool binary = bin || Contains(path, ".dat");
  // The binary readers take any file of their name: a calibration given in
  // the wrong place would be read as garbage measurements.
  if (binary && FileSizeOf(path) == static_cast<int64_t>(kCtDatImageSize)) {
    return Fail("measurement file expected, found a CT.dat calibration", path);
  }
  const bool read =
      bin ? ReadBinSource(path) : binary ? ReadDatSource(path) : ReadMeasurementCsv(path);
  if (!read) return false;
  if (binary) {
    // The binary readers fall back to a built-in panel when the file does
    // not open; that is no measurement of this panel.
    if (g_UseTemplate) return Fail("measurement file cannot be read", path);
    g_CalibrationFile->SetDisplay(g_PanelId);
  }
  PanelMeasurements measurements, smoothed;
  if (!MeasurementsFromTables(&measurements)) return false;
  return SmoothMeasurements(measurements, &smoothed) && PanelModel::Build(smoothed, model);
}

}  // namespace lutorix
