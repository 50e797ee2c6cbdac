#include "sourcedata/source_reader.h"

#include <vector>

#include "calibration/text_format.h"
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
void AppendRows(Measurements& m, const uint8_t* block, int rows) {
  const Triple black = LoadTriple(block, kBlockBlackOffset);
  for (auto* table : {&m.measWhite, &m.measRed, &m.measGreen, &m.measBlue}) Append(*table, black);
  m.chromaticities.push_back(
      {black.x, black.y, black.x, black.y, black.x, black.y, black.x, black.y});
  for (int k = 1; k <= rows; ++k) {
    const Triple w = LoadTriple(block, RampRowOffset(kRampGrey, k));
    const Triple r = LoadTriple(block, RampRowOffset(kRampRed, k));
    const Triple g = LoadTriple(block, RampRowOffset(kRampGreen, k));
    const Triple b = LoadTriple(block, RampRowOffset(kRampBlue, k));
    Append(m.measWhite, w);
    Append(m.measRed, r);
    Append(m.measGreen, g);
    Append(m.measBlue, b);
    m.chromaticities.push_back({r.x, r.y, g.x, g.y, b.x, b.y, w.x, w.y});
  }
}

// The luminance curves (grid level, Y), once all four tables are complete.
void BuildLuminanceCurves(const LevelScale& scale, Measurements& m) {
  const std::vector<double>* tables[4] = {&m.measWhite, &m.measRed, &m.measGreen, &m.measBlue};
  Curve* curves[4] = {&m.lumaWhite, &m.lumaRed, &m.lumaGreen, &m.lumaBlue};
  for (const auto* table : tables) {
    if (table->size() != 3 * static_cast<std::size_t>(kLevelCount)) return;
  }
  for (int k = 0; k < kLevelCount; ++k) {
    for (int t = 0; t < 4; ++t) curves[t]->push_back({scale.grid[k], (*tables[t])[3 * k + 2]});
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
bool FillTables(const LevelScale& scale, const SourceLayout& layout, const OpenedSource& source,
                MeasurementSource& read) {
  if (!CheckWholeFile(read.failure, layout, source)) return false;
  const uint8_t* file = source.bytes.data();
  read.headerComment = HeaderComment(source.path);
  Measurements& m = read.measurements;
  m.rampRowCount = LoadLEInt32(file + layout.rowCount);
  AppendRows(m, file + layout.block, BlockRowsFor(m.rampRowCount));
  BuildLuminanceCurves(scale, m);
  if (m.chromaticities.size() != static_cast<std::size_t>(kLevelCount)) {
    return read.Fail(
        "incomplete measurement file: row count " + std::to_string(m.rampRowCount) + " (15 needed)",
        source.path);
  }
  const std::string nonFinite = FirstNonFiniteValue(file + layout.block);
  if (!nonFinite.empty()) {
    return read.Fail("malformed measurement file: " + nonFinite + " is not a finite number",
                     source.path);
  }
  const std::string id = PanelIdAt(file + layout.panelId);
  if (HoldsControlCharacter(id)) {
    return read.Fail("malformed measurement file: the panel identifier holds a control character",
                     source.path);
  }
  read.nativeGamut = m.chromaticities;
  read.display = id;
  read.record.panelId = id;
  return true;
}

// The recognised sizes of a level-correction file. The forms with 15 values
// per row leave value 15 of every row 0 and select the basic computation by
// mode (their values still act on the ramps); the half forms
// hold the rows of white-point keys 0..2 only (the others stay 0).
struct CorrectionForm {
  int64_t size;
  int rows;
  int valuesPerRow;
  CorrectionMode mode;
  bool half;
};

constexpr CorrectionForm kCorrectionForms[] = {
    {kCorrectionFileSize, kCorrectionRows, kCorrectionRowValues, CorrectionMode::kCorrected, false},
    {kCorrection15FileSize, kCorrectionRows, kCorrectionRowValues - 1, CorrectionMode::kBasic,
     false},
    {kHalfCorrectionFileSize, kCorrectionRows / 2, kCorrectionRowValues, CorrectionMode::kCorrected,
     true},
    {kHalfCorrection15FileSize, kCorrectionRows / 2, kCorrectionRowValues - 1,
     CorrectionMode::kBasic, true},
};

// Stores a correction file of `form` in the measurements' table, which is 0
// until then.
void ApplyCorrectionForm(Measurements& m, const CorrectionForm& form,
                         const std::vector<uint8_t>& bytes) {
  const uint8_t* p = bytes.data();
  for (int row = 0; row < form.rows; ++row) {
    int16_t* values = m.corrections.table[row / 3][row % 3];
    for (int v = 0; v < form.valuesPerRow; ++v, p += 2) values[v] = LoadLEInt16(p);
  }
  m.corrections.mode = form.mode;
  m.corrections.loaded = true;
}

// Loads the level-correction file beside the source. A file that is not
// there leaves no table (not loaded, mode kBasic). One that is there must be one of the
// layout's sizes: one passed over would silently change the computation.
// False, with `failure` set and nothing loaded, when it is there but cannot
// be read or is of another size.
[[nodiscard]] bool LoadLevelCorrections(Failure& failure, Measurements& m,
                                        const SourceLayout& layout, const std::string& path) {
  const std::string file = CorrectionPath(layout, path);
  if (!PathExists(file)) return true;
  FileResult read;
  const int64_t size = FileSizeOf(file, &read);  // taken without reading the file
  std::vector<uint8_t> bytes;
  if (read) read = ReadFilePrefix(file, kCorrectionFileSize, &bytes);
  if (!read) {
    return failure.Set(read.With("cannot read level-correction file"), file);
  }
  bytes.resize(kCorrectionFileSize, 0);  // the file may have shrunk meanwhile
  for (const CorrectionForm& form : kCorrectionForms) {
    if (form.size != size || (form.half && !layout.acceptsHalfCorrections)) continue;
    ApplyCorrectionForm(m, form, bytes);
    return true;
  }
  return failure.Set("level-correction file is not a whole table: " + std::to_string(size) +
                         " bytes, where " + layout.correctionName + " holds " +
                         (layout.acceptsHalfCorrections ? "576, 540, 288 or 270" : "576 or 540"),
                     file);
}

MeasurementSource ReadSource(const LevelScale& scale, const SourceLayout& layout,
                             const std::string& path) {
  MeasurementSource read;
  OpenedSource source;
  if (!OpenMeasurementFile(layout, path, &source, nullptr)) {
    if (layout.recordsSource) read.record.sourceData = "Template";
    read.useTemplate = true;
    return read;
  }
  read.opened = source.path;
  if (layout.recordsSource) read.record.sourceData = source.path;
  FillTables(scale, layout, source, read);
  // A failure of the measurement file is told first.
  Failure corrections;
  if (!LoadLevelCorrections(corrections, read.measurements, layout, path) && read.ok()) {
    read.failure = corrections;
  }
  return read;
}

}  // namespace

MeasurementSource ReadDatSource(const LevelScale& scale, const std::string& path) {
  return ReadSource(scale, kDatLayout, path);
}

MeasurementSource ReadBinSource(const LevelScale& scale, const std::string& path) {
  return ReadSource(scale, kBinLayout, path);
}

}  // namespace lutorix
