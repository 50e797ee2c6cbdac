#include "cgats/cgats_measurements.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>

#include "input/measurement_csv.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

const char* const kRampNames[4] = {"grey", "red", "green", "blue"};

// Records the fault `what` of the line `line` ("malformed CGATS line N
// (...)", the file left to the caller to name) and returns false.
bool LineFault(Failure& failure, int line, const std::string& what) {
  return failure.Set("malformed CGATS line " + std::to_string(line) + " (" + what + ")", "");
}

// The fields of the readings: XYZ, or else xyY.
struct ReadingFields {
  int reading[3] = {-1, -1, -1};
  bool xyy = false;
  const char* names[3] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
};

// What a table that is not a display's measurements is, for the fault.
std::string NotMeasurements(const CgatsTable& table) {
  if (table.identifier == "CTI1") {
    return "a patch list (.ti1) holds no readings: measure it (dispread) and give the .ti3 it writes";
  }
  if (table.identifier == "CTI2") return "a chart layout (.ti2) holds no readings: give the .ti3 of its measurement";
  if (table.identifier == "CAL") return "a calibration (.cal) holds no readings: give the measurements (.ti3)";
  return "";
}

bool FindDriveFields(Failure& failure, const CgatsTable& table, int rgb[3]) {
  static const char* const kRgb[3] = {"RGB_R", "RGB_G", "RGB_B"};
  const CgatsKeyword* rep = table.Keyword("COLOR_REP");
  for (int c = 0; c < 3; ++c) {
    rgb[c] = table.Field(kRgb[c]);
    if (rgb[c] < 0) {
      return LineFault(failure, table.formatLine,
                       std::string("no field ") + kRgb[c] +
                           (rep ? " (COLOR_REP \"" + rep->value + "\")" : "") +
                           ": not the patches of an RGB display");
    }
  }
  return true;
}

bool FindReadingFields(Failure& failure, const CgatsTable& table, ReadingFields* f) {
  static const char* const kXyz[3] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
  static const char* const kXyy[3] = {"XYY_X", "XYY_Y", "XYY_CAPY"};
  const CgatsKeyword* rep = table.Keyword("COLOR_REP");
  bool xyz = true, xyy = true;
  for (int c = 0; c < 3; ++c) {
    xyz = xyz && table.Field(kXyz[c]) >= 0;
    xyy = xyy && table.Field(kXyy[c]) >= 0;
  }
  if (!xyz && !xyy) {
    return LineFault(failure, table.formatLine,
                     std::string("no fields XYZ_X, XYZ_Y, XYZ_Z (nor XYY_X, XYY_Y, XYY_CAPY)") +
                         (rep ? " (COLOR_REP \"" + rep->value + "\")" : "") +
                         ": the table holds no colorimetric readings");
  }
  f->xyy = !xyz;
  for (int c = 0; c < 3; ++c) {
    f->names[c] = xyz ? kXyz[c] : kXyy[c];
    f->reading[c] = table.Field(f->names[c]);
  }
  return true;
}

// The factor that turns the table's values into cd/m2: L / 100 for values
// normalised to Y = 100, or none (0) for absolute ones; the factor is kept
// apart as `luminance` so that v * L / 100 is computed in that order.
bool FindScale(Failure& failure, const CgatsTable& table, bool* normalised, double* luminance) {
  const CgatsKeyword* normal = table.Keyword("NORMALIZED_TO_Y_100");
  if (normal && normal->value != "YES" && normal->value != "NO") {
    return LineFault(failure, normal->line,
                     "NORMALIZED_TO_Y_100 is \"" + normal->value + "\", not YES or NO");
  }
  *normalised = !normal || normal->value == "YES";
  if (!*normalised) return true;
  const CgatsKeyword* white = table.Keyword("LUMINANCE_XYZ_CDM2");
  if (!white) {
    return LineFault(
        failure, table.line,
        "the readings are normalised to Y = 100 and LUMINANCE_XYZ_CDM2 is missing: their "
        "luminance in cd/m2 is not known (give NORMALIZED_TO_Y_100 \"NO\" for absolute "
        "readings)");
  }
  std::vector<std::string_view> parts;
  std::string_view rest = white->value;
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    parts.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  double xyz[3] = {0, 0, 0};
  bool ok = parts.size() == 3;
  for (std::size_t i = 0; ok && i < 3; ++i) ok = ParseCgatsNumber(parts[i], &xyz[i]) && std::isfinite(xyz[i]);
  if (!ok || !(xyz[1] > 0) || xyz[1] > FLT_MAX) {
    return LineFault(
        failure, white->line,
        "LUMINANCE_XYZ_CDM2 is \"" + white->value + "\", not three numbers X Y Z with Y above 0");
  }
  *luminance = xyz[1];
  return true;
}

bool ReadNumber(Failure& failure, const CgatsTable& table, std::size_t set, int field,
                double* value) {
  const std::string_view text = table.Value(set, static_cast<std::size_t>(field));
  const std::string& name = table.fields[static_cast<std::size_t>(field)];
  if (!ParseCgatsNumber(text, value)) {
    std::string shown(text.substr(0, 40));
    return LineFault(failure, table.SetLine(set), name + " is not a number: '" + shown + "'");
  }
  if (!(std::fabs(*value) <= FLT_MAX)) {
    return LineFault(failure, table.SetLine(set), name + " is out of range");
  }
  return true;
}

ColorTriple XyyOf(const ColorTriple& xyz) {
  const double sum = xyz[0] + xyz[1] + xyz[2];
  if (!(sum > 0)) return {0.0, 0.0, xyz[1]};
  return {xyz[0] / sum, xyz[1] / sum, xyz[1]};
}

}  // namespace

ColorTriple XyzOfXyy(const ColorTriple& xyy) {
  if (!(xyy[1] > 0)) return {0.0, xyy[2], 0.0};
  const double scale = xyy[2] / xyy[1];
  return {xyy[0] * scale, xyy[2], (1.0 - xyy[0] - xyy[1]) * scale};
}

PatchSlot SlotOfDrive(const ColorTriple& drive, const LevelScale& scale) {
  const double full = scale.inputMax;
  const double r = drive[0] * full, g = drive[1] * full, b = drive[2] * full;
  auto zero = [](double v) { return std::fabs(v) <= kLevelTolerance; };
  PatchSlot slot;
  double level = 0;
  if (zero(r) && zero(g) && zero(b)) {
    slot.ramp = kBlackPatch;
    return slot;
  }
  if (std::fabs(r - g) <= kLevelTolerance && std::fabs(g - b) <= kLevelTolerance) {
    slot.ramp = kCsvGrey;
    level = (r + g + b) / 3;
  } else if (zero(g) && zero(b)) {
    slot.ramp = kCsvRed, level = r;
  } else if (zero(r) && zero(b)) {
    slot.ramp = kCsvGreen, level = g;
  } else if (zero(r) && zero(g)) {
    slot.ramp = kCsvBlue, level = b;
  } else {
    return slot;
  }
  for (int k = 1; k < kLevelCount; ++k) {
    if (std::fabs(level - scale.grid[k]) <= kLevelTolerance) {
      slot.level = scale.grid[k];
      return slot;
    }
  }
  // Levels off the grid are told apart to the hundredth.
  slot.level = std::round(level * 100.0) / 100.0;
  return slot;
}

PatchReading CombineReadings(const std::vector<const CgatsReading*>& sets) {
  PatchReading patch;
  patch.count = static_cast<int>(sets.size());
  patch.line = sets.front()->line;
  if (sets.size() == 1) {
    patch.xyz = sets.front()->xyz;
    patch.xyy = sets.front()->xyy;
    return patch;
  }
  const double n = static_cast<double>(sets.size());
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (const CgatsReading* s : sets) sum += s->xyz[c];
    patch.xyz[c] = sum / n;
    double squares = 0;
    for (const CgatsReading* s : sets)
      squares += (s->xyz[c] - patch.xyz[c]) * (s->xyz[c] - patch.xyz[c]);
    patch.variance[c] = squares / (n - 1);
  }
  patch.xyy = XyyOf(patch.xyz);
  return patch;
}

namespace {

std::string LevelText(double level) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", level);
  return text;
}

}  // namespace

bool DrivesOf(Failure& failure, const CgatsTable& table, std::vector<ColorTriple>* drives) {
  int rgb[3];
  if (!FindDriveFields(failure, table, rgb)) return false;
  drives->assign(table.SetCount(), ColorTriple{});
  for (std::size_t s = 0; s < table.SetCount(); ++s) {
    for (int c = 0; c < 3; ++c) {
      double& d = (*drives)[s][static_cast<std::size_t>(c)];
      if (!ReadNumber(failure, table, s, rgb[c], &d)) return false;
      if (d < 0 || d > 100) {
        return LineFault(failure, table.SetLine(s),
                         table.fields[static_cast<std::size_t>(rgb[c])] + " " +
                             std::string(table.Value(s, static_cast<std::size_t>(rgb[c]))) +
                             " is outside 0..100: the drive values of a .ti3 are percentages");
      }
      d /= 100.0;
    }
  }
  return true;
}

std::vector<std::string> MissingPatches(const std::vector<ColorTriple>& drives, const LevelScale& scale) {
  bool black = false;
  std::array<std::vector<bool>, 4> found;
  for (auto& ramp : found) ramp.assign(kLevelCount, false);
  for (const ColorTriple& drive : drives) {
    const PatchSlot slot = SlotOfDrive(drive, scale);
    black = black || slot.ramp == kBlackPatch;
    if (slot.ramp < 0) continue;
    for (int k = 1; k < kLevelCount; ++k) {
      if (slot.level == scale.grid[k]) found[static_cast<std::size_t>(slot.ramp)][static_cast<std::size_t>(k)] = true;
    }
  }
  std::vector<std::string> missing;
  if (!black) missing.push_back("the black (RGB 0 0 0)");
  for (int r = 0; r < 4; ++r) {
    for (int k = 1; k < kLevelCount; ++k) {
      if (found[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) continue;
      const ColorTriple d = RampDrive(r, scale.grid[k] / scale.inputMax);
      missing.push_back(std::string("the ") + kRampNames[r] + " patch at level " + LevelText(scale.grid[k]) +
                        " (RGB " + PercentText(d[0]) + " " + PercentText(d[1]) + " " + PercentText(d[2]) + " %)");
    }
  }
  return missing;
}

ColorTriple RampDrive(int csvRamp, double share) {
  if (csvRamp == kCsvGrey) return {share, share, share};
  ColorTriple drive{0.0, 0.0, 0.0};
  drive[static_cast<std::size_t>(csvRamp - 1)] = share;
  return drive;
}

std::string PercentText(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", share * 100.0);
  std::string value = text;
  value.erase(value.find_last_not_of('0') + 1);
  if (value.back() == '.') value.pop_back();
  return value == "-0" ? "0" : value;
}

bool DisplayReadingsOf(Failure& failure, const CgatsDocument& document,
                       std::vector<CgatsReading>* sets) {
  const CgatsTable& table = document.tables.front();
  const std::string other = NotMeasurements(table);
  if (!other.empty()) {
    return LineFault(failure, table.line, other);
  }
  if (const CgatsKeyword* device = table.Keyword("DEVICE_CLASS")) {
    if (device->value != "DISPLAY") {
      return LineFault(
          failure, device->line,
          "DEVICE_CLASS is \"" + device->value + "\": the readings are not of a display");
    }
  }
  std::vector<ColorTriple> drives;
  ReadingFields fields;
  bool normalised = false;
  double luminance = 0;
  if (!DrivesOf(failure, table, &drives) || !FindReadingFields(failure, table, &fields) ||
      !FindScale(failure, table, &normalised, &luminance)) {
    return false;
  }

  std::vector<CgatsReading> read(table.SetCount());
  for (std::size_t s = 0; s < read.size(); ++s) {
    CgatsReading& set = read[s];
    set.line = table.SetLine(s);
    set.drive = drives[s];
    double value[3];
    for (int c = 0; c < 3; ++c) {
      if (!ReadNumber(failure, table, s, fields.reading[c], &value[c])) return false;
    }
    // The absolute values: v * L / 100 for normalised ones.
    const auto absolute = [&](double v) { return normalised ? v * luminance / 100.0 : v; };
    if (fields.xyy) {
      set.xyy = {value[0], value[1], absolute(value[2])};
      set.xyz = XyzOfXyy(set.xyy);
    } else {
      set.xyz = {absolute(value[0]), absolute(value[1]), absolute(value[2])};
      set.xyy = XyyOf(set.xyz);
    }
  }
  *sets = std::move(read);
  return true;
}

bool ReadingsFromCgats(Failure& failure, const CgatsDocument& document, const LevelScale& scale,
                       CgatsPanelReadings* readings) {
  std::vector<CgatsReading> sets;
  if (!DisplayReadingsOf(failure, document, &sets)) return false;
  std::vector<ColorTriple> drives;
  drives.reserve(sets.size());
  for (const CgatsReading& set : sets) drives.push_back(set.drive);

  // The sets of each slot, in file order.
  std::vector<const CgatsReading*> black;
  std::array<std::map<double, std::vector<const CgatsReading*>>, 4> ramps;
  CgatsPanelReadings read;
  read.readingCount = static_cast<int>(sets.size());
  for (const CgatsReading& set : sets) {
    const PatchSlot slot = SlotOfDrive(set.drive, scale);
    if (slot.ramp == kBlackPatch) {
      black.push_back(&set);
    } else if (slot.ramp >= 0) {
      ramps[static_cast<std::size_t>(slot.ramp)][slot.level].push_back(&set);
    } else {
      ++read.leftOut;
    }
  }

  // Every patch of the standard computation is needed.
  const std::vector<std::string> missing = MissingPatches(drives, scale);
  if (!missing.empty()) {
    readings->missing = missing;
    return failure.Set("no reading of " + missing.front() + " among the measurements" +
                           (missing.size() > 1 ? " (" + std::to_string(missing.size()) +
                                                     " of the 61 patches needed are missing)"
                                               : ""),
                       "");
  }

  // The levels: the grid's and those measured on every ramp.
  read.levels.push_back(0.0);
  read.onGrid.push_back(true);
  for (const auto& greyLevel : ramps[0]) {
    const double level = greyLevel.first;
    const bool everywhere = std::all_of(ramps.begin() + 1, ramps.end(),
                                        [&](const auto& ramp) { return ramp.count(level) != 0; });
    const bool grid = std::find(scale.grid + 1, scale.grid + kLevelCount, level) != scale.grid + kLevelCount;
    if (!everywhere) continue;
    read.levels.push_back(level);
    read.onGrid.push_back(grid);
  }
  read.black = CombineReadings(black);
  for (std::size_t r = 0; r < 4; ++r) {
    for (auto& [level, group] : ramps[r]) {
      if (std::find(read.levels.begin() + 1, read.levels.end(), level) == read.levels.end()) {
        read.leftOut += static_cast<int>(group.size());
        continue;
      }
      read.ramps[r].push_back(CombineReadings(group));
    }
  }
  const CgatsTable& table = document.tables.front();
  if (const CgatsKeyword* instrument = table.Keyword("TARGET_INSTRUMENT")) read.instrument = instrument->value;
  *readings = std::move(read);
  return true;
}

std::vector<std::array<double, 3>> MeasurementRowsOf(const CgatsPanelReadings& readings) {
  std::vector<std::array<double, 3>> rows{readings.black.xyy};
  for (std::size_t r = 0; r < 4; ++r) {
    for (std::size_t i = 1; i < readings.levels.size(); ++i) {
      if (readings.onGrid[i]) rows.push_back(readings.ramps[r][i - 1].xyy);
    }
  }
  return rows;
}

bool IsCgatsFile(const std::string& path) { return !CgatsIdentifierOf(path).empty(); }

MeasurementSource ReadCgatsMeasurementSource(const LevelScale& scale, const std::string& path,
                                             const std::string& panelId, CgatsPanelReadings* readings) {
  MeasurementSource read;
  CgatsDocument document;
  if (!ReadCgatsFile(read.failure, path, &document)) return read;
  CgatsPanelReadings panel;
  if (Failure failure; !ReadingsFromCgats(failure, document, scale, &panel)) {
    read.Fail(failure.what, path);
    return read;
  }
  if (readings) *readings = panel;
  return MeasurementSourceFromRows(scale, path, panelId, MeasurementRowsOf(panel));
}

MeasurementSource ReadMeasurementText(const LevelScale& scale, const std::string& path,
                                      const std::string& panelId, RowNames* names,
                                      CgatsPanelReadings* readings) {
  const bool cgats = IsCgatsFile(path);
  if (names) *names = cgats ? RowNames::kLevels : RowNames::kCsvRows;
  return cgats ? ReadCgatsMeasurementSource(scale, path, panelId, readings)
               : ReadMeasurementCsv(scale, path, panelId);
}

std::string ComposeMeasurementTi3(const std::vector<PatchXyz>& patches, const std::string& descriptor,
                                  const std::string& instrument, const std::string& created) {
  // The white: the patch at full drive on every channel, else the brightest.
  ColorTriple white{0.0, 0.0, 0.0};
  bool full = false;
  for (const PatchXyz& patch : patches) {
    const bool isFull = patch.drive[0] == 1.0 && patch.drive[1] == 1.0 && patch.drive[2] == 1.0;
    if ((isFull && !full) || (!full && patch.xyz[1] > white[1])) white = patch.xyz;
    full = full || isFull;
  }
  const bool normalised = white[1] > 0;
  CgatsWriter ti3("CTI3");
  ti3.Keyword("DESCRIPTOR", descriptor);
  ti3.Keyword("ORIGINATOR", "Lutorix");
  if (!created.empty()) ti3.Keyword("CREATED", created);
  ti3.Keyword("DEVICE_CLASS", "DISPLAY");
  ti3.Keyword("COLOR_REP", "RGB_XYZ");
  if (!instrument.empty()) ti3.Keyword("TARGET_INSTRUMENT", instrument);
  if (normalised) {
    ti3.Keyword("LUMINANCE_XYZ_CDM2",
                ShortestNumber(white[0]) + " " + ShortestNumber(white[1]) + " " + ShortestNumber(white[2]));
  }
  ti3.Keyword("NORMALIZED_TO_Y_100", normalised ? "YES" : "NO");
  ti3.Fields({"SAMPLE_ID", "RGB_R", "RGB_G", "RGB_B", "XYZ_X", "XYZ_Y", "XYZ_Z"});
  int id = 0;
  for (const PatchXyz& patch : patches) {
    std::vector<std::string> values{std::to_string(++id)};
    for (const double d : patch.drive) values.push_back(PercentText(d));
    for (const double v : patch.xyz) values.push_back(ShortestNumber(normalised ? v * 100.0 / white[1] : v));
    ti3.Set(values);
  }
  return ti3.Text();
}

}  // namespace lutorix
