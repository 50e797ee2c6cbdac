#include "model/measurement_file.h"

#include "calibration/measurement_source.h"
#include "input/measurement_checks.h"
#include "input/measurement_csv.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

MeasurementFileKind MeasurementFileKindOf(const std::string& path) {
  // The file's own name tells, not its folders': "2026.data/p1.csv" is a CSV.
  const std::string name = path.substr(FolderOf(path).size());
  if (Contains(name, ".bin")) return MeasurementFileKind::kBin;
  if (Contains(name, ".dat")) return MeasurementFileKind::kDat;
  return MeasurementFileKind::kCsv;
}

bool ReadMeasurementFile(RunState& run, const std::string& path, PanelMeasurements* measurements, bool* binary) {
  if (!IsRegularFile(path)) return run.Fail("measurement file not found", path);
  const MeasurementFileKind kind = MeasurementFileKindOf(path);
  const bool bin = kind == MeasurementFileKind::kBin;
  *binary = kind != MeasurementFileKind::kCsv;
  // The binary readers take any file of their name: a calibration given in
  // the wrong place would be read as garbage measurements.
  if (*binary && FileSizeOf(path) == static_cast<int64_t>(kCtDatImageSize)) {
    return run.Fail("measurement file expected, found a CT.dat calibration", path);
  }
  const MeasurementSource read =
      bin       ? ReadBinSource(run.scale, path)
      : *binary ? ReadDatSource(run.scale, path)
                : ReadMeasurementCsv(run.scale, path, run.measurements.panelId);
  if (!TakeMeasurementSource(run, read)) return false;
  // The binary readers fall back to a built-in panel when the file does not
  // open; that is no measurement of this panel.
  if (read.useTemplate) return run.Fail("measurement file cannot be read", path);
  if (!CheckMeasurements(run, path, *binary ? RowNames::kLevels : RowNames::kCsvRows)) return false;
  return MeasurementsFromTables(run, measurements);
}

}  // namespace lutorix
