// --info on CGATS text: a patch list (.ti1) and measurements (.ti3), read
// with the program's own CGATS reader. A malformed file is described as far
// as its header goes, its check "format" holding the reader's fault.
#include "cgats/cgats_measurements.h"
#include "cgats/cgats_text.h"
#include "core/level_scale.h"
#include "info/info_parts.h"

namespace lutorix {

namespace {

// The first table's description; false, with the check "format" failed,
// when the text is not well-formed CGATS.
bool ParseAndDescribe(const std::string& bytes, CgatsDocument* document, InfoReport* report) {
  if (Failure fault; !ParseCgatsText(fault, bytes, document)) {
    report->doc()["identifier"] = CgatsIdentifierIn(std::string_view(bytes).substr(0, 4096));
    report->Check("format", {fault.what});
    return false;
  }
  const CgatsTable& table = document->tables.front();
  report->doc()["identifier"] = table.identifier;
  const std::pair<const char*, const char*> described[] = {
      {"DESCRIPTOR", "description"}, {"ORIGINATOR", "originator"}, {"CREATED", "created"}};
  for (const auto& [keyword, name] : described) {
    if (const CgatsKeyword* k = table.Keyword(keyword)) report->doc()[name] = k->value;
  }
  report->doc()["tables"] = document->tables.size();
  report->doc()["fields"] = table.fields;
  report->doc()["sets"] = table.SetCount();
  report->Check("format", std::vector<std::string>{});
  return true;
}

// The patches of the standard computation missing on the 8-bit grid, or on
// the 7-bit one (-a) when that has fewer; "levels" tells which.
std::vector<std::string> MissingOnEitherGrid(const std::vector<ColorTriple>& drives, InfoReport* report) {
  const std::vector<std::string> eight = MissingPatches(drives, LevelScale::For(false));
  const std::vector<std::string> seven = MissingPatches(drives, LevelScale::For(true));
  const bool sevenBit = seven.size() < eight.size();
  report->doc()["levels"] = sevenBit ? "7-bit" : "8-bit";
  return sevenBit ? seven : eight;
}

}  // namespace

void InspectCgatsPatches(const std::string& bytes, InfoReport* report) {
  CgatsDocument document;
  if (!ParseAndDescribe(bytes, &document, report)) return;
  std::vector<ColorTriple> drives;
  if (Failure fault; !DrivesOf(fault, document.tables.front(), &drives)) {
    report->Check("patches", {fault.what});
    return;
  }
  report->Check("patches", std::vector<std::string>{});
  report->Check("standard patches", MissingOnEitherGrid(drives, report));
}

void InspectCgatsMeasurements(const std::string& bytes, InfoReport* report) {
  CgatsDocument document;
  if (!ParseAndDescribe(bytes, &document, report)) return;
  const CgatsTable& table = document.tables.front();
  if (const CgatsKeyword* k = table.Keyword("TARGET_INSTRUMENT")) report->doc()["instrument"] = k->value;
  if (const CgatsKeyword* k = table.Keyword("LUMINANCE_XYZ_CDM2")) report->doc()["white_xyz_cdm2"] = k->value;
  CgatsPanelReadings readings;
  Failure fault;
  bool read = ReadingsFromCgats(fault, document, LevelScale::For(false), &readings);
  std::vector<std::string> missing = readings.missing;
  if (!read && !missing.empty()) {
    // Perhaps the patches of 7-bit levels (-a).
    CgatsPanelReadings seven;
    Failure sevenFault;
    const bool sevenRead = ReadingsFromCgats(sevenFault, document, LevelScale::For(true), &seven);
    if (sevenRead || (!seven.missing.empty() && seven.missing.size() < missing.size())) {
      read = sevenRead;
      fault = sevenFault;
      missing = seven.missing;
      readings = std::move(seven);
      report->doc()["levels"] = "7-bit";
    }
  }
  if (!report->doc().contains("levels")) report->doc()["levels"] = "8-bit";
  if (!read && missing.empty()) {
    report->Check("readings", {fault.what});
    return;
  }
  report->Check("readings", std::vector<std::string>{});
  report->Check("standard patches", missing);
  if (!read) return;
  int repeated = 0;
  for (const auto& ramp : readings.ramps) {
    for (const PatchReading& patch : ramp) repeated += patch.count > 1;
  }
  Json extra = Json::array();
  for (std::size_t i = 0; i < readings.levels.size(); ++i) {
    if (!readings.onGrid[i]) extra.push_back(readings.levels[i]);
  }
  report->doc()["readings"] = readings.readingCount;
  report->doc()["repeated_patches"] = repeated + (readings.black.count > 1);
  report->doc()["extra_levels"] = extra;
  report->doc()["left_out"] = readings.leftOut;
  const std::vector<std::array<double, 3>> rows = MeasurementRowsOf(readings);
  InfoMeasurements m;
  std::array<MeasurementRow, 16>* tables[4] = {&m.grey, &m.red, &m.green, &m.blue};
  for (auto* t : tables) (*t)[0] = rows[0];
  for (std::size_t r = 1; r < rows.size(); ++r) (*tables[(r - 1) / 15])[(r - 1) % 15 + 1] = rows[r];
  DescribeMeasurements(m, RowNames::kLevels, report);
}

}  // namespace lutorix
