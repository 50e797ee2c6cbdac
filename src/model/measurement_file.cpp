#include "model/measurement_file.h"

#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "cgats/cgats_measurements.h"
#include "input/measurement_checks.h"
#include "input/measurement_csv.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

namespace {

Xyy XyyOfPatch(const PatchReading& patch) { return {patch.xyy[0], patch.xyy[1], patch.xyy[2]}; }

// Every reading of a CGATS file, at all its levels, as the model takes them,
// with the spread of the patches read more than once.
PanelMeasurements MeasurementsOfPatches(const CgatsPanelReadings& readings) {
  PanelMeasurements m;
  m.levels = readings.levels;
  m.black = XyyOfPatch(readings.black);
  const auto repeated = [&](const PatchReading& patch) {
    if (patch.count > 1) m.repeats.push_back({patch.xyz, patch.variance, patch.count});
  };
  repeated(readings.black);
  for (std::size_t r = 0; r < 4; ++r) {
    for (const PatchReading& patch : readings.ramps[r]) {
      m.ramps[static_cast<std::size_t>(kCsvRampOrder[r])].push_back(XyyOfPatch(patch));
      repeated(patch);
    }
  }
  return m;
}

}  // namespace

std::optional<SourceKind> BinaryKindByName(const std::string& path) {
  // The file's own name tells, not its folders': "2026.data/p1.csv" is a CSV.
  const std::string name = path.substr(FolderOf(path).size());
  if (Contains(name, ".bin")) return SourceKind::kBin;
  if (Contains(name, ".dat")) return SourceKind::kDat;
  return std::nullopt;
}

SourceKind MeasurementFileKindOf(const std::string& path) {
  if (std::optional<SourceKind> binary = BinaryKindByName(path)) return *binary;
  return IsCgatsFile(path) ? SourceKind::kCgats : SourceKind::kCsv;
}

namespace {

// False, with the failure recorded, for a CT.dat calibration given as a
// binary source.
[[nodiscard]] bool RefuseCalibrationAsSource(Failure& failure, const std::string& path,
                                             SourceKind kind) {
  // The binary readers take any file of their name: a calibration given in
  // the wrong place would be read as garbage measurements.
  const bool binary = kind == SourceKind::kBin || kind == SourceKind::kDat;
  if (binary && FileSizeOf(path) == static_cast<int64_t>(kCtDatImageSize)) {
    return failure.Set("measurement file expected, found a CT.dat calibration", path);
  }
  return true;
}

// The rest of ReadMeasurementFile, once the read is taken into the run.
bool FinishRead(RunState& run, const std::string& path, SourceKind kind,
                const MeasurementSource& read, const CgatsPanelReadings& patches,
                PanelMeasurements* measurements, MeasurementFileFacts* facts, bool judge) {
  *facts = MeasurementFileFacts{};
  facts->binary = kind == SourceKind::kBin || kind == SourceKind::kDat;
  if (facts->binary) facts->panelId = run.calibration->pnpId;
  // The binary readers fall back to a built-in panel when the file does not
  // open; that is no measurement of this panel.
  if (read.useTemplate) return run.Fail("measurement file cannot be read", path);
  const RowNames names = kind == SourceKind::kCsv ? RowNames::kCsvRows : RowNames::kLevels;
  if (judge && !CheckMeasurements(run.failure, run.measurements, path, names, &facts->notes))
    return false;
  if (kind != SourceKind::kCgats)
    return MeasurementsFromTables(run.failure, run.scale, run.measurements, measurements);
  facts->instrument = patches.instrument;
  *measurements = MeasurementsOfPatches(patches);
  return true;
}

}  // namespace

bool ReadMeasurementFile(RunState& run, const std::string& path, PanelMeasurements* measurements,
                         MeasurementFileFacts* facts, bool judge) {
  if (!IsRegularFile(path)) return run.Fail("measurement file not found", path);
  const SourceKind kind = MeasurementFileKindOf(path);
  *facts = MeasurementFileFacts{};
  facts->binary = kind == SourceKind::kBin || kind == SourceKind::kDat;
  if (!RefuseCalibrationAsSource(run.failure, path, kind)) return false;
  CgatsPanelReadings patches;
  const MeasurementSource read =
      kind == SourceKind::kBin   ? ReadBinSource(run.scale, path)
      : kind == SourceKind::kDat ? ReadDatSource(run.scale, path)
      : kind == SourceKind::kCgats
          ? ReadCgatsMeasurementSource(run.scale, path, run.measurements.panelId, &patches)
          : ReadMeasurementCsv(run.scale, path, run.measurements.panelId);
  const bool taken = TakeMeasurementSource(run, read) &&
                     FinishRead(run, path, kind, read, patches, measurements, facts, judge);
  facts->record = read.record;
  return taken;
}

bool MeasurementsOfRead(RunState& run, const std::string& path, SourceKind kind,
                        const MeasurementSource& read, const CgatsPanelReadings& patches,
                        PanelMeasurements* measurements, MeasurementFileFacts* facts, bool judge) {
  *facts = MeasurementFileFacts{};
  facts->binary = kind == SourceKind::kBin || kind == SourceKind::kDat;
  if (!IsRegularFile(path)) return run.Fail("measurement file not found", path);
  return RefuseCalibrationAsSource(run.failure, path, kind) &&
         FinishRead(run, path, kind, read, patches, measurements, facts, judge);
}

std::vector<PatchXyz> PatchesOf(const PanelMeasurements& measurements, double fullLevel) {
  std::vector<PatchXyz> patches{{{0.0, 0.0, 0.0}, XyyToXyz(measurements.black)}};
  for (int r = kCsvGrey; r <= kCsvBlue; ++r) {
    const std::vector<Xyy>& ramp = measurements.ramps[static_cast<std::size_t>(kCsvRampOrder[r])];
    for (std::size_t i = 0; i < ramp.size(); ++i) {
      patches.push_back({RampDrive(r, measurements.levels[i + 1] / fullLevel), XyyToXyz(ramp[i])});
    }
  }
  return patches;
}

bool ReadMeasurementFile(RunState& run, const std::string& path, PanelMeasurements* measurements, bool* binary) {
  MeasurementFileFacts facts;
  const bool read = ReadMeasurementFile(run, path, measurements, &facts);
  *binary = facts.binary;
  return read;
}

}  // namespace lutorix
