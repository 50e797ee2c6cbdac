// A panel's measurement file of any kind the program reads, read through the
// program's own readers into a run's tables and taken out of them as
// measurements for the panel model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cgats/cgats_measurements.h"
#include "core/measurements.h"
#include "core/run_state.h"
#include "core/source_kind.h"
#include "model/panel_model.h"

namespace lutorix {

// The kind of measurement file a path names: a file whose name (not a folder
// of its path) contains ".bin" a BIN source, ".dat" a DAT source; any other
// file CGATS measurements (.ti3) when its text starts as CGATS does, else a
// measurement CSV.
SourceKind MeasurementFileKindOf(const std::string& path);

// The binary kind the file's name tells (the first part of
// MeasurementFileKindOf), or none for a text file.
std::optional<SourceKind> BinaryKindByName(const std::string& path);

// What a measurement file tells besides its readings.
struct MeasurementFileFacts {
  bool binary = false;  // a DAT or BIN source
  std::string
      panelId;  // the identifier a DAT or BIN source names (run.calibration's after the read)
  std::string instrument;  // the instrument a CGATS file names (TARGET_INSTRUMENT); "" when unknown
  // The notes of the readings' checks: readings accepted beyond the
  // chromaticity diagram's edge.
  std::vector<std::string> notes;
  // The registry record the binary reader gave (ReadMeasurementFile only,
  // also when the read then failed), for the mode that owns the run to write.
  SourceRecord record;
};

// Reads `path` as the kind it names, with its correction file beside it:
// the tables of the standard computation into the run, and every reading
// into `measurements` (a CGATS file's levels beyond the grid included, see
// cgats/cgats_measurements.h). False, with the failure recorded, when the
// file is missing, unreadable or incomplete, or (when `judge`) implausible
// (CheckMeasurements), or is a CT.dat calibration given as a binary source.
[[nodiscard]] bool ReadMeasurementFile(RunState& run, const std::string& path,
                                       PanelMeasurements* measurements, MeasurementFileFacts* facts,
                                       bool judge = true);

// What ReadMeasurementFile makes of `path` once its reader has read it:
// `read`, the MeasurementSource that the reader of `kind` (the kind
// MeasurementFileKindOf tells) returned for it (a CGATS file's readings in
// `patches`), taken into `run`
// (TakeMeasurementSource) and judged or not by its caller. Refuses what
// ReadMeasurementFile refuses besides the reader's failures (no regular file,
// a CT.dat calibration given as a binary source, a binary source that did not
// open), judges the readings when `judge`, and takes them out of the tables
// or `patches`; false, with the failure recorded, as there.
[[nodiscard]] bool MeasurementsOfRead(RunState& run, const std::string& path, SourceKind kind,
                                      const MeasurementSource& read,
                                      const CgatsPanelReadings& patches,
                                      PanelMeasurements* measurements, MeasurementFileFacts* facts,
                                      bool judge = true);

// The patches of `measurements` (levels of 0..`fullLevel`) in the
// measurement file's order, black, grey, red, green, blue, each ramp at its
// levels, with their readings as absolute XYZ: what a CGATS measurement
// file (.ti3) of them holds.
std::vector<PatchXyz> PatchesOf(const PanelMeasurements& measurements, double fullLevel);

// The same, judged, telling only whether it was a DAT or BIN source.
[[nodiscard]] bool ReadMeasurementFile(RunState& run, const std::string& path,
                                       PanelMeasurements* measurements, bool* binary);

}  // namespace lutorix
