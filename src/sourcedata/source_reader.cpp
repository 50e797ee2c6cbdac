#include "sourcedata/source_reader.h"

#include <cstring>
#include <vector>

#include "calibration/calibration_file.h"
#include "calibration/text_format.h"
#include "driver/globals.h"
#include "driver/registry_record.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "sourcedata/source_files.h"
#include "sourcedata/source_layout.h"

namespace lutorix {

namespace {

// One measurement as stored: float32 x, y and Y.
struct Triple {
  float x, y, Y;
};

Triple LoadTriple(const uint8_t* block, std::size_t offset) {
  const uint8_t* p = block + offset;
  return {LoadLEFloat32(p), LoadLEFloat32(p + 4), LoadLEFloat32(p + 8)};
}

void Append(std::vector<double>& table, const Triple& t) {
  table.insert(table.end(), {t.x, t.y, t.Y});
}

// Black (row 0, shared by all four tables) and then `rows` rows of each ramp.
void AppendRows(const uint8_t* block, int rows) {
  const Triple black = LoadTriple(block, kBlockBlackOffset);
  for (auto* table : {&g_Run.measWhite, &g_Run.measRed, &g_Run.measGreen, &g_Run.measBlue}) Append(*table, black);
  g_Run.chromaticities.push_back(
      {black.x, black.y, black.x, black.y, black.x, black.y, black.x, black.y});
  for (int k = 1; k <= rows; ++k) {
    const Triple w = LoadTriple(block, RampRowOffset(SourceRamp::kWhite, k));
    const Triple r = LoadTriple(block, RampRowOffset(SourceRamp::kRed, k));
    const Triple g = LoadTriple(block, RampRowOffset(SourceRamp::kGreen, k));
    const Triple b = LoadTriple(block, RampRowOffset(SourceRamp::kBlue, k));
    Append(g_Run.measWhite, w);
    Append(g_Run.measRed, r);
    Append(g_Run.measGreen, g);
    Append(g_Run.measBlue, b);
    g_Run.chromaticities.push_back({r.x, r.y, g.x, g.y, b.x, b.y, w.x, w.y});
  }
}

// The luminance curves (grid level, Y), once all four tables are complete.
void BuildLuminanceCurves() {
  const std::vector<double>* tables[4] = {&g_Run.measWhite, &g_Run.measRed, &g_Run.measGreen, &g_Run.measBlue};
  Curve* curves[4] = {&g_Run.lumaWhite, &g_Run.lumaRed, &g_Run.lumaGreen, &g_Run.lumaBlue};
  for (const auto* table : tables) {
    if (table->size() != 3 * static_cast<std::size_t>(kLevelCount)) return;
  }
  for (int k = 0; k < kLevelCount; ++k) {
    for (int t = 0; t < 4; ++t) curves[t]->push_back({g_Run.scale.grid[k], (*tables[t])[3 * k + 2]});
  }
}

// The characters before the first NUL; all eight when the field is full.
std::string PanelIdAt(const uint8_t* field) {
  std::size_t n = 0;
  while (n < kSourcePanelIdSize && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field), n);
}

std::string HeaderComment(const std::string& source) {
  return ";\n;   This data was built from file " + source + "\n;\n";
}

// Fills the tables from a measurement file's bytes. False, with the failure
// recorded, when the file is truncated, when the tables come out incomplete,
// or when the file holds what no measurement file holds: a value that is not a finite number, or a panel
// identifier with a control character (it goes on a line of gm_1.ini).
bool FillTables(const SourceLayout& layout, const OpenedSource& source) {
  if (!CheckWholeFile(layout, source)) return false;
  const uint8_t* file = source.bytes.data();
  g_CalibrationFile->SetHeaderComment(HeaderComment(source.path));
  g_Run.rampRowCount = LoadLEInt32(file + layout.rowCount);
  AppendRows(file + layout.block, BlockRowsFor(g_Run.rampRowCount));
  BuildLuminanceCurves();
  if (g_Run.chromaticities.size() != static_cast<std::size_t>(kLevelCount)) {
    return Fail("incomplete measurement file: row count " + std::to_string(g_Run.rampRowCount) +
                    " (15 needed)",
                source.path);
  }
  const std::string nonFinite = FirstNonFiniteValue(file + layout.block);
  if (!nonFinite.empty()) {
    return Fail("malformed measurement file: " + nonFinite + " is not a finite number",
                source.path);
  }
  const std::string id = PanelIdAt(file + layout.panelId);
  if (HoldsControlCharacter(id)) {
    return Fail("malformed measurement file: the panel identifier holds a control character",
                source.path);
  }
  g_CalibrationFile->SetNativeGamut(g_Run.chromaticities);
  g_CalibrationFile->SetDisplay(id);
  RecordPanelId(id);
  return true;
}

// The recognised sizes of a level-correction file. The forms with 15 values
// per row leave value 15 of every row 0 and select mode 0; the half forms
// hold the rows of white-point keys 0..2 only.
struct CorrectionForm {
  int64_t size;
  int rows;
  int valuesPerRow;
  bool clearFirst;
  int mode;
  bool half;
};

constexpr CorrectionForm kCorrectionForms[] = {
    {kCorrectionFileSize, kCorrectionRows, kCorrectionRowValues, false, 1, false},
    {kCorrection15FileSize, kCorrectionRows, kCorrectionRowValues - 1, true, 0, false},
    {kHalfCorrectionFileSize, kCorrectionRows / 2, kCorrectionRowValues, false, 1, true},
    {kHalfCorrection15FileSize, kCorrectionRows / 2, kCorrectionRowValues - 1, true, 0, true},
};

void ClearCorrections() { std::memset(g_Run.levelCorrections, 0, sizeof g_Run.levelCorrections); }

void ApplyCorrectionForm(const CorrectionForm& form, const std::vector<uint8_t>& bytes) {
  if (form.clearFirst) ClearCorrections();
  const uint8_t* p = bytes.data();
  for (int row = 0; row < form.rows; ++row) {
    int16_t* values = g_Run.levelCorrections[row / 3][row % 3];
    for (int v = 0; v < form.valuesPerRow; ++v, p += 2) values[v] = LoadLEInt16(p);
  }
  g_Run.correctionMode = form.mode;
}

// Loads the level-correction file beside the source. A file that does not
// open clears the table; one of an unrecognised size changes nothing.
void LoadLevelCorrections(const SourceLayout& layout, const std::string& path) {
  const std::string file = CorrectionPath(layout, path);
  const int64_t size = FileSizeOf(file);  // taken without reading the file
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(file, kCorrectionFileSize, &bytes)) {
    ClearCorrections();
    return;
  }
  bytes.resize(kCorrectionFileSize, 0);  // the file may have shrunk meanwhile
  for (const CorrectionForm& form : kCorrectionForms) {
    if (form.size != size || (form.half && !layout.acceptsHalfCorrections)) continue;
    ApplyCorrectionForm(form, bytes);
    return;
  }
}

bool ReadSource(const SourceLayout& layout, const std::string& path, std::string* opened) {
  if (!g_CalibrationFile) return Fail("no calibration object to fill", path);
  OpenedSource source;
  if (!OpenMeasurementFile(layout, path, &source, nullptr)) {
    if (layout.recordsSource) RecordSourceData("Template");
    g_Run.useTemplate = 1;
    return true;
  }
  if (opened) *opened = source.path;
  if (layout.recordsSource) RecordSourceData(source.path);
  const bool filled = FillTables(layout, source);
  LoadLevelCorrections(layout, path);
  return filled;
}

}  // namespace

bool ReadDatSource(const std::string& path) { return ReadSource(kDatLayout, path, nullptr); }

bool ReadBinSource(const std::string& path) { return ReadSource(kBinLayout, path, nullptr); }

bool ReadDatSource(const std::string& path, std::string* opened) {
  return ReadSource(kDatLayout, path, opened);
}

bool ReadBinSource(const std::string& path, std::string* opened) {
  return ReadSource(kBinLayout, path, opened);
}

}  // namespace lutorix
