#include "lot/lot_records.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/profile_list.h"
#include "model/measurement_file.h"

namespace lutorix {

namespace {

using Json = nlohmann::ordered_json;

// A figure: null when not defined, "inf" when infinite (a contrast without
// black), else the number.
Json Number(double value) {
  if (std::isnan(value)) return nullptr;
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

double NumberOf(const Json& json) {
  if (json.is_number()) return json.get<double>();
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    if (text == "inf") return INFINITY;
    if (text == "-inf") return -INFINITY;
  }
  return NAN;
}

Json Pair(const std::array<double, 2>& pair) {
  return Json::array({Number(pair[0]), Number(pair[1])});
}

std::array<double, 2> PairOf(const Json& json) {
  if (!json.is_array() || json.size() != 2) return {NAN, NAN};
  return {NumberOf(json[0]), NumberOf(json[1])};
}

// A profile's figures by their lot.csv names, and the tone the gamma is
// judged against.
template <typename Visit>
void ForEachFigure(Visit visit) {
  for (const MetricColumn& column : kMetricColumns) visit(column.name, column.value);
  visit("target_gamma", &ProfileMetrics::targetGamma);
}

// A profile's figures and likely ranges as a record line holds them.
Json FiguresJson(const ProfileMetrics& m) {
  Json figures = Json::object();
  ForEachFigure(
      [&](const char* name, double ProfileMetrics::*value) { figures[name] = Number(m.*value); });
  figures["white_delta_e2000_likely"] = Pair(m.likelyWhiteDeltaE);
  figures["mean_grey_delta_e2000_likely"] = Pair(m.likelyMeanGreyDeltaE);
  return figures;
}

// The same read back, with the profile's name when the object has one.
ProfileMetrics FiguresOf(const Json& json) {
  ProfileMetrics m;
  const Json name = json.value("profile", Json());
  if (name.is_string()) m.profile = name.get<std::string>();
  ForEachFigure([&](const char* key, double ProfileMetrics::*value) {
    m.*value = NumberOf(json.value(key, Json()));
  });
  m.likelyWhiteDeltaE = PairOf(json.value("white_delta_e2000_likely", Json()));
  m.likelyMeanGreyDeltaE = PairOf(json.value("mean_grey_delta_e2000_likely", Json()));
  return m;
}

// The prediction kept of the measured profile `profile`, or null.
const ProfileMetrics* PredictionOf(const PanelResult& result, const std::string& profile) {
  for (const ProfileMetrics& m : result.predicted) {
    if (m.profile == profile) return &m;
  }
  return nullptr;
}

RecordVerdict StoreVerdict(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return RecordVerdict::kPass;
    // The records know no retest: not a pass, it is kept as a fail, its
    // reason saying which limit its figure may exceed.
    case Verdict::kRetest:
    case Verdict::kFail:
      return RecordVerdict::kFail;
    case Verdict::kError:
      return RecordVerdict::kError;
  }
  return RecordVerdict::kError;
}

// The measurement file's kind as the readers tell it (a CGATS file by its
// content, whatever its name): "csv", "dat", "bin" or "ti3".
const char* SourceKindName(const std::string& source) {
  switch (MeasurementFileKindOf(source)) {
    case SourceKind::kDat:
      return "dat";
    case SourceKind::kBin:
      return "bin";
    case SourceKind::kCgats:
      return "ti3";
    case SourceKind::kCsv:
      break;
  }
  return "csv";
}

}  // namespace

std::string ComposePanelRecordLine(const LotPanelRecord& record, const LotTolerances& tolerances) {
  const PanelResult& result = record.result;
  Json line;
  line["panel"] = record.panel.name;
  line["identifier"] = record.panel.id;
  line["source"] = record.panel.shown;
  line["options"] = record.options;
  line["recorded"] = record.recorded;
  line["verdict"] = VerdictName(PanelVerdict(result, tolerances));
  Json files = Json::array();
  for (const FileChecksum& file : result.files) {
    files.push_back(
        {{"role", FileRoleName(file.role)}, {"path", file.path}, {"sha256", file.sha256}});
  }
  line["files"] = files;
  if (!result.calibrated) {
    line["reason"] = result.failure;
  } else {
    const PanelNative& n = result.native;
    line["native"] = {
        {"white", Pair(n.white)},
        {"white_luminance", Number(n.whiteY)},
        {"red", Pair(n.primaries[0])},
        {"green", Pair(n.primaries[1])},
        {"blue", Pair(n.primaries[2])},
        {"black", Json::array({Number(n.black.x), Number(n.black.y), Number(n.black.Y)})},
        {"contrast", Number(n.contrast)}};
    const ProfileVerdict native = JudgeNative(n, tolerances.panel());
    line["native_verdict"] = VerdictName(native.verdict);
    line["native_reason"] = native.reason;
    if (!result.notes.empty()) line["notes"] = result.notes;
    Json profiles = Json::array();
    for (const ProfileMetrics& m : result.profiles) {
      const ProfileVerdict verdict = Judge(m, tolerances.For(m.profile));
      Json profile = {{"profile", m.profile}, {"verdict", VerdictName(verdict.verdict)}};
      profile.update(FiguresJson(m));
      profile["reason"] = verdict.reason;
      // A measured profile keeps its prediction beside it, for the
      // database's two rows.
      if (m.measured) {
        profile["basis"] = "measured";
        profile["contradiction"] = m.contradiction;
        const ProfileMetrics* predicted = PredictionOf(result, m.profile);
        if (predicted) profile["predicted"] = FiguresJson(*predicted);
      }
      profiles.push_back(profile);
    }
    line["profiles"] = profiles;
  }
  line["record_version"] = kPanelRecordVersion;
  // A name that is not UTF-8 (a file name's bytes) is written with U+FFFD
  // in its place: such a record is not taken up again.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ParsePanelRecordLine(const std::string& text, LotPanelRecord* record) {
  const Json line = Json::parse(text, nullptr, false);
  if (!line.is_object()) return false;
  // A record of an earlier form lacks figures its verdict now takes.
  const auto version = line.find("record_version");
  if (version == line.end() || !version->is_number_integer() || *version != kPanelRecordVersion) {
    return false;
  }
  const auto text_of = [&line](const char* key, std::string* out) {
    const auto found = line.find(key);
    if (found == line.end() || !found->is_string()) return false;
    *out = found->get<std::string>();
    return true;
  };
  LotPanelRecord read;
  if (!text_of("panel", &read.panel.name) || !text_of("identifier", &read.panel.id) ||
      !text_of("source", &read.panel.shown) || !text_of("options", &read.options) ||
      !text_of("recorded", &read.recorded)) {
    return false;
  }
  const auto files = line.find("files");
  if (files == line.end() || !files->is_array()) return false;
  for (const Json& file : *files) {
    if (!file.is_object() || !file.contains("role") || !file.contains("path") ||
        !file.contains("sha256") || !file["role"].is_string() || !file["path"].is_string() ||
        !file["sha256"].is_string()) {
      return false;
    }
    FileChecksum checksum;
    checksum.role = file["role"] == "output" ? FileRole::kOutput : FileRole::kInput;
    checksum.path = file["path"].get<std::string>();
    checksum.sha256 = file["sha256"].get<std::string>();
    read.result.files.push_back(checksum);
  }
  PanelResult& result = read.result;
  if (line.contains("reason")) {
    if (!text_of("reason", &result.failure)) return false;
    *record = read;
    return true;
  }
  const auto native = line.find("native");
  const auto profiles = line.find("profiles");
  if (native == line.end() || !native->is_object() || profiles == line.end() ||
      !profiles->is_array()) {
    return false;
  }
  result.calibrated = true;
  PanelNative& n = result.native;
  n.white = PairOf(native->value("white", Json()));
  n.whiteY = NumberOf(native->value("white_luminance", Json()));
  n.primaries = {PairOf(native->value("red", Json())), PairOf(native->value("green", Json())),
                 PairOf(native->value("blue", Json()))};
  const Json black = native->value("black", Json());
  if (!black.is_array() || black.size() != 3) return false;
  n.black = {NumberOf(black[0]), NumberOf(black[1]), NumberOf(black[2])};
  n.contrast = NumberOf(native->value("contrast", Json()));
  const auto notes = line.find("notes");
  if (notes != line.end()) {
    if (!notes->is_array()) return false;
    for (const Json& note : *notes) {
      if (!note.is_string()) return false;
      result.notes.push_back(note.get<std::string>());
    }
  }
  for (const Json& profile : *profiles) {
    if (!profile.is_object() || !profile.contains("profile") || !profile["profile"].is_string())
      return false;
    ProfileMetrics m = FiguresOf(profile);
    if (profile.value("basis", Json()) == "measured") {
      m.measured = true;
      const Json contradiction = profile.value("contradiction", Json());
      if (contradiction.is_string()) m.contradiction = contradiction.get<std::string>();
      const auto predicted = profile.find("predicted");
      if (predicted != profile.end() && predicted->is_object()) {
        result.predicted.push_back(FiguresOf(*predicted));
        result.predicted.back().profile = m.profile;
      }
    }
    result.profiles.push_back(m);
  }
  *record = read;
  return true;
}

std::vector<RejudgedPanel> RejudgedPanels(const std::vector<LotPanelRecord>& records,
                                          const LotTolerances& tolerances) {
  std::vector<RejudgedPanel> panels;
  for (const LotPanelRecord& record : records) {
    RejudgedPanel panel;
    panel.name = record.panel.name;
    panel.identifier = record.panel.id;
    panel.recorded = record.recorded;
    panel.verdict = StoreVerdict(PanelVerdict(record.result, tolerances));
    for (const ProfileMetrics& m : record.result.profiles) {
      const ProfileVerdict verdict = Judge(m, tolerances.For(m.profile));
      panel.profiles.push_back({m.profile, StoreVerdict(verdict.verdict), verdict.reason});
    }
    panels.push_back(panel);
  }
  return panels;
}

PanelRecord StorePanelRecord(const LotPanelRecord& record, const LotTolerances& tolerances) {
  const PanelResult& result = record.result;
  PanelRecord stored;
  stored.kind = RecordKind::kCalibration;
  stored.name = record.panel.name;
  stored.identifier = record.panel.id;
  stored.sourceKind = SourceKindName(record.panel.source);
  stored.options = record.options;
  stored.recorded = record.recorded;
  stored.verdict = StoreVerdict(PanelVerdict(result, tolerances));
  stored.reason = result.failure;
  stored.files = result.files;
  if (result.calibrated) {
    const PanelNative& n = result.native;
    stored.native = {n.white[0], n.white[1], n.whiteY, n.black.x, n.black.y, n.black.Y, n.contrast};
    for (std::size_t c = 0; c < 3; ++c) {
      stored.native.primaries[c][0] = n.primaries[c][0];
      stored.native.primaries[c][1] = n.primaries[c][1];
    }
  }
  // A measured profile: the prediction's row, then the measured one.
  const auto row = [&](const ProfileMetrics& m) {
    const ProfileVerdict verdict = Judge(m, tolerances.For(m.profile));
    ProfileFigures figures;
    figures.profile = m.profile;
    figures.basis = m.measured ? FigureBasis::kMeasured : FigureBasis::kPredicted;
    figures.whiteDeltaE = {m.whiteDeltaE, m.likelyWhiteDeltaE[0], m.likelyWhiteDeltaE[1]};
    figures.whiteDeltaXy = {m.whiteDeltaXy, NAN, NAN};
    figures.meanGreyDeltaE = {m.meanGreyDeltaE, m.likelyMeanGreyDeltaE[0],
                              m.likelyMeanGreyDeltaE[1]};
    figures.maxGreyDeltaE = {m.maxGreyDeltaE, NAN, NAN};
    figures.gammaAt50 = {m.gammaAt50, NAN, NAN};
    figures.contrast = {m.contrast, NAN, NAN};
    figures.aimedWhiteDeltaE = m.aimedWhiteDeltaE;
    figures.aimedMeanGreyDeltaE = m.aimedMeanGreyDeltaE;
    figures.contradiction = m.contradiction;
    figures.verdict = StoreVerdict(verdict.verdict);
    figures.reason = verdict.reason;
    stored.profiles.push_back(figures);
  };
  for (const ProfileMetrics& m : result.profiles) {
    const ProfileMetrics* predicted = m.measured ? PredictionOf(result, m.profile) : nullptr;
    if (predicted) row(*predicted);
    row(m);
  }
  return stored;
}

LotPanelRecord LotRecordFromStore(const PanelRecord& stored) {
  LotPanelRecord record;
  record.panel.name = stored.name;
  record.panel.id = stored.identifier;
  record.options = stored.options;
  record.recorded = stored.recorded;
  PanelResult& result = record.result;
  result.files = stored.files;
  result.calibrated = stored.verdict != RecordVerdict::kError;
  result.failure = stored.reason;
  const PanelRecord::Native& n = stored.native;
  result.native.white = {n.whiteX, n.whiteY};
  result.native.whiteY = n.whiteLuminance;
  for (std::size_t c = 0; c < 3; ++c) {
    result.native.primaries[c] = {n.primaries[c][0], n.primaries[c][1]};
  }
  result.native.black = {n.blackX, n.blackY, n.blackLuminance};
  result.native.contrast = n.contrast;
  for (const ProfileFigures& figures : stored.profiles) {
    ProfileMetrics m;
    m.profile = figures.profile;
    m.whiteDeltaE = figures.whiteDeltaE.value;
    m.likelyWhiteDeltaE = {figures.whiteDeltaE.low, figures.whiteDeltaE.high};
    m.whiteDeltaXy = figures.whiteDeltaXy.value;
    m.meanGreyDeltaE = figures.meanGreyDeltaE.value;
    m.likelyMeanGreyDeltaE = {figures.meanGreyDeltaE.low, figures.meanGreyDeltaE.high};
    m.maxGreyDeltaE = figures.maxGreyDeltaE.value;
    m.gammaAt50 = figures.gammaAt50.value;
    m.contrast = figures.contrast.value;
    m.aimedWhiteDeltaE = figures.aimedWhiteDeltaE;
    m.aimedMeanGreyDeltaE = figures.aimedMeanGreyDeltaE;
    const ProfileInfo* info = FindProfileNamed(figures.profile);
    m.targetGamma = info ? info->toneExponent : NAN;
    // The measured row follows its prediction's and takes its place.
    m.measured = figures.basis == FigureBasis::kMeasured;
    m.contradiction = figures.contradiction;
    if (m.measured && !result.profiles.empty() && result.profiles.back().profile == m.profile) {
      result.predicted.push_back(result.profiles.back());
      result.profiles.back() = m;
    } else {
      result.profiles.push_back(m);
    }
  }
  return record;
}

}  // namespace lutorix
