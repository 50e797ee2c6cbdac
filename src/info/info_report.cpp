#include "info/info_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "calibration/profile_table.h"
#include "calibration/ramp_levels.h"
#include "export/profile_target.h"

namespace lutorix {

namespace {

const char* const kChannelKeys[3] = {"red", "green", "blue"};

Json RowJson(const MeasurementRow& row) {
  return Json::array({Rounded(row[0], 6), Rounded(row[1], 6), Rounded(row[2], 6)});
}

// On the diagram, or beyond its edge by no more than an instrument's
// inaccuracy: a wide-gamut primary may be measured there.
bool IsChromaticity(double x, double y) {
  return std::isfinite(x) && std::isfinite(y) && y >= 0.0 &&
         DistanceBeyondDiagram(x, y) <= kDiagramAllowance;
}

bool IsFlat(const Json& value) {
  return std::none_of(value.begin(), value.end(),
                      [](const Json& item) { return item.is_structured(); });
}

// Indented JSON whose arrays of plain values (a ramp, a reading) stay on
// one line: a ramp is one row, not 256.
void DumpCompact(const Json& value, int depth, std::string* out) {
  const auto dump = [](const Json& v) {
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  if (!value.is_structured() || value.empty() || (value.is_array() && IsFlat(value))) {
    *out += dump(value);
    return;
  }
  const std::string inner(2 * static_cast<std::size_t>(depth + 1), ' ');
  *out += value.is_array() ? "[\n" : "{\n";
  bool first = true;
  for (auto item = value.begin(); item != value.end(); ++item) {
    if (!first) *out += ",\n";
    first = false;
    *out += inner;
    if (value.is_object()) *out += dump(Json(item.key())) + ": ";
    DumpCompact(*item, depth + 1, out);
  }
  *out += "\n" + std::string(2 * static_cast<std::size_t>(depth), ' ') +
          (value.is_array() ? "]" : "}");
}

// The profile whose records carry Type `type`, or "unknown".
const char* ProfileTypeName(int64_t type) {
  for (const ProfileInfo& profile : kProfiles) {
    if (profile.type == type) return profile.name;
  }
  return "unknown";
}

}  // namespace

Json TargetJson(const std::string& profileName) {
  bool named = false;
  for (const ProfileInfo& profile : kProfiles) named = named || profileName == profile.name;
  if (!named) return nullptr;
  if (profileName == kProfiles[kFullProfile].name) {
    return {{"white", "native"}, {"tone", TargetOfProfile(profileName, 0, 0).exponent}};
  }
  const ProfileTarget target = TargetOfProfile(profileName, 0, 0);
  const double sum = target.white[0] + target.white[1] + target.white[2];
  return {{"white", {{"x", Rounded(target.white[0] / sum, 4)}, {"y", Rounded(1.0 / sum, 4)}}},
          {"tone", target.exponent}};
}

void InfoReport::Check(const std::string& name, const ProblemList& problems,
                       const std::vector<std::string>& notes) {
  Json check = {{"check", name}, {"ok", problems.empty()}};
  if (!notes.empty()) check["notes"] = notes;
  if (!problems.empty()) {
    Json list = Json::array();
    for (const std::string& problem : problems.listed()) list.push_back(problem);
    if (problems.size() > problems.listed().size()) {
      list.push_back("... and " + std::to_string(problems.size() - problems.listed().size()) +
                     " more");
    }
    check["problems"] = list;
    ++problems_;
  }
  checks_.push_back(check);
}

void InfoReport::Check(const std::string& name, const std::vector<std::string>& problems,
                       const std::vector<std::string>& notes) {
  ProblemList list;
  for (const std::string& problem : problems) list.push_back(problem);
  Check(name, list, notes);
}

std::string InfoReport::Text() const {
  Json whole = doc_;
  whole["checks"] = checks_;
  whole["failed_checks"] = problems_;
  // Bytes that are not UTF-8 (names in 8-bit text) are replaced, never fatal.
  std::string text;
  DumpCompact(whole, 0, &text);
  return text + "\n";
}

double Rounded(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, decimals);
  const double r = std::round(value * scale) / scale;
  return std::isfinite(r) ? r : value;
}

Json GamutJson(const std::array<double, 8>& g) {
  const char* names[4] = {"red", "green", "blue", "white"};
  Json gamut = Json::object();
  for (int i = 0; i < 4; ++i) {
    gamut[names[i]] = {{"x", Rounded(g[2 * i], 6)}, {"y", Rounded(g[2 * i + 1], 6)}};
  }
  return gamut;
}

std::vector<std::string> GamutProblems(const std::array<double, 8>& g) {
  const char* names[4] = {"red", "green", "blue", "white"};
  std::vector<std::string> problems;
  for (int i = 0; i < 4; ++i) {
    if (!IsChromaticity(g[2 * i], g[2 * i + 1])) {
      problems.push_back(std::string(names[i]) + " x, y is no chromaticity");
    }
  }
  return problems;
}

void DescribeProfiles(const std::vector<InfoProfile>& profiles, InfoReport* report) {
  int64_t largest = 0;
  for (const InfoProfile& p : profiles) {
    for (const std::vector<int64_t>& r : p.ramps) {
      for (const int64_t v : r) largest = std::max(largest, v);
    }
  }
  const RampLevels levels =
      LevelsOfLargestEntry(static_cast<uint32_t>(std::clamp<int64_t>(largest, 0, UINT32_MAX)));
  report->doc()["levels"] = LevelsName(levels);
  // A 7-bit ramp uses entries 0..127; the zeros after them are no fall.
  const std::size_t used = levels == RampLevels::kSevenBit ? kSevenBitInputs : kRampLength;
  Json list = Json::array();
  std::vector<std::string> falling, ends;
  for (const InfoProfile& p : profiles) {
    Json ramps = Json::object();
    for (int c = 0; c < 3; ++c) {
      const std::vector<int64_t> r(p.ramps[c].begin(),
                                   p.ramps[c].begin() + std::min(used, p.ramps[c].size()));
      ramps[kChannelKeys[c]] = p.ramps[c];
      const std::string what = p.name + " " + kChannelNames[c];
      for (std::size_t i = 1; i < r.size(); ++i) {
        if (r[i] < r[i - 1]) {
          falling.push_back(what + " falls from " + std::to_string(r[i - 1]) + " to " +
                            std::to_string(r[i]) + " at entry " + std::to_string(i));
          break;
        }
      }
      if (r.empty()) continue;
      if (r.front() != 0)
        ends.push_back(what + " starts at " + std::to_string(r.front()) + ", not 0");
      if (r.back() <= r.front()) {
        ends.push_back(what + " ends at " + std::to_string(r.back()) +
                       ", no higher than its start");
      }
    }
    list.push_back({{"name", p.name},
                    {"type", p.type},
                    {"type_name", ProfileTypeName(p.type)},
                    {"target", TargetJson(p.name)},
                    {"ramps", ramps}});
  }
  report->doc()["profiles"] = list;
  report->Check("monotonic ramps", falling);
  report->Check("ramp ends", ends);
}

std::vector<std::string> ProfileNameProblems(const std::vector<std::string>& names) {
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    bool known = false;
    for (const ProfileInfo& profile : kProfiles) known = known || name == profile.name;
    if (!known) problems.push_back("unknown profile name \"" + name + "\"");
    if (!seen.insert(name).second) problems.push_back("profile \"" + name + "\" listed twice");
  }
  if (names.size() > kKavexProfileCount) {
    problems.push_back(std::to_string(names.size()) + " profiles; only the first " +
                       std::to_string(kKavexProfileCount) + " are read");
  }
  return problems;
}

void DescribeMeasurements(const InfoMeasurements& m, RowNames names, InfoReport* report) {
  const std::array<double, 8> gamut = {m.red[15][0],  m.red[15][1],  m.green[15][0], m.green[15][1],
                                       m.blue[15][0], m.blue[15][1], m.grey[15][0],  m.grey[15][1]};
  report->doc()["gamut"] = GamutJson(gamut);
  Json levels = Json::array();
  for (int k = 0; k < kLevelCount; ++k) levels.push_back(kLevelGrid8Bit[k]);
  Json measurements = {{"levels", levels}, {"black", RowJson(m.grey[0])}};
  const std::pair<const char*, const std::array<MeasurementRow, 16>*> ramps[4] = {
      {"grey", &m.grey}, {"red", &m.red}, {"green", &m.green}, {"blue", &m.blue}};
  const auto reading = [](const MeasurementRow& row) { return Xyy{row[0], row[1], row[2]}; };
  PanelReadings readings;
  readings.black = reading(m.grey[0]);
  std::vector<std::string> falling;
  const MeasurementRow& black = m.grey[0];
  for (int r = 0; r < 4; ++r) {
    const auto& [name, rows] = ramps[r];
    Json list = Json::array();
    for (int k = 1; k < kLevelCount; ++k) {
      const MeasurementRow& row = (*rows)[k];
      readings.ramps[kCsvRampOrder[r]][static_cast<std::size_t>(k - 1)] = reading(row);
      list.push_back(RowJson(row));
      const double before = k == 1 ? black[2] : (*rows)[k - 1][2];
      if (row[2] < before) {
        falling.push_back(std::string(name) + " row " + std::to_string(k) +
                          ": luminance falls from " + std::to_string(before) + " to " +
                          std::to_string(row[2]));
      }
    }
    measurements[name] = list;
  }
  report->doc()["measurements"] = measurements;
  // The checks the computations refuse measurements by.
  const MeasurementFindings findings = JudgeMeasurements(readings, names);
  report->Check("measured values", findings.problems, findings.notes);
  report->Check("monotonic luminance", falling);
}

}  // namespace lutorix
