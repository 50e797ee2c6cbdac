// A panel's measurement file of any kind the program reads, read through the
// program's own readers into a run's tables and taken out of them as
// measurements for the panel model.
#pragma once

#include <string>

#include "core/run_state.h"
#include "model/panel_model.h"

namespace lutorix {

// The kind of measurement file a path names: a file whose name (not a folder
// of its path) contains ".bin" a BIN source, ".dat" a DAT source, anything
// else a measurement CSV.
enum class MeasurementFileKind { kCsv, kDat, kBin };
MeasurementFileKind MeasurementFileKindOf(const std::string& path);

// Reads `path` as the kind it names, with its correction file beside it. `binary` tells whether it was a DAT or BIN
// source (the panel identifier it names is then in run.calibration). False,
// with the failure recorded, when the file is missing, unreadable or
// incomplete, or implausible (CheckMeasurements), or is a CT.dat calibration
// given as a binary source.
bool ReadMeasurementFile(RunState& run, const std::string& path, PanelMeasurements* measurements, bool* binary);

}  // namespace lutorix
