// --history for programs: one JSON object; times as the records keep them,
// a figure as {"value", "low", "high"} with null where not defined (and for
// an infinite contrast, which JSON cannot hold); a panel's native colours
// null where the record has none.
#include <cmath>
#include <nlohmann/json.hpp>

#include "records/history.h"

namespace lutorix {

namespace {

using Json = nlohmann::ordered_json;

Json FigureJson(const Figure& figure) {
  return {{"value", figure.value}, {"low", figure.low}, {"high", figure.high}};
}

Json TextOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json RunFields(const RunRecord& run) {
  return {{"lot", TextOrNull(run.lot)},
          {"station", run.station},
          {"instrument", run.instrument},
          {"operator", run.operatorName},
          {"program_version", run.programVersion},
          {"command_line", run.commandLine},
          {"started", run.started}};
}

Json RunJson(const StoredRun& stored) {
  Json run = {{"run", stored.id}};
  run.update(RunFields(stored.run));
  run["finished"] = TextOrNull(stored.finished);
  run["state"] = stored.complete ? "complete" : "incomplete";
  run["counts"] = {{"panels", stored.pass + stored.fail + stored.error},
                   {"pass", stored.pass},
                   {"fail", stored.fail},
                   {"error", stored.error}};
  Json tolerances = Json::object();
  for (const auto& [name, value] : stored.run.tolerances) tolerances[name] = value;
  run["tolerances"] = tolerances;
  return run;
}

Json PanelJson(const PanelRecord& p) {
  return {{"kind", RecordKindName(p.kind)}, {"name", p.name},
          {"identifier", p.identifier},     {"source_kind", p.sourceKind},
          {"options", p.options},           {"recorded", p.recorded},
          {"verdict", RecordVerdictName(p.verdict)}, {"reason", p.reason}};
}

Json PanelRecordJson(const StoredPanel& stored) {
  Json record = PanelJson(stored.panel);
  record["run"] = stored.runId;
  record.update(RunFields(stored.run));
  Json files = Json::array();
  for (const FileChecksum& file : stored.panel.files) {
    files.push_back({{"role", FileRoleName(file.role)}, {"path", file.path}, {"sha256", file.sha256}});
  }
  record["files"] = files;
  const PanelRecord::Native& n = stored.panel.native;
  record["native"] = std::isnan(n.whiteX) ? Json(nullptr)
                                          : Json{{"white", {n.whiteX, n.whiteY}},
                                                 {"white_luminance", n.whiteLuminance},
                                                 {"black", {n.blackX, n.blackY, n.blackLuminance}},
                                                 {"contrast", n.contrast}};
  Json profiles = Json::array();
  for (const ProfileFigures& f : stored.panel.profiles) {
    profiles.push_back({{"profile", f.profile},
                        {"basis", FigureBasisName(f.basis)},
                        {"verdict", RecordVerdictName(f.verdict)},
                        {"reason", f.reason},
                        {"white_delta_e2000", FigureJson(f.whiteDeltaE)},
                        {"white_delta_xy", FigureJson(f.whiteDeltaXy)},
                        {"mean_grey_delta_e2000", FigureJson(f.meanGreyDeltaE)},
                        {"max_grey_delta_e2000", FigureJson(f.maxGreyDeltaE)},
                        {"gamma_50", FigureJson(f.gammaAt50)},
                        {"contrast", FigureJson(f.contrast)}});
  }
  record["profiles"] = profiles;
  return record;
}

}  // namespace

std::string HistoryJson(const History& history) {
  Json out;
  const RecordQuery& query = history.query;
  if (history.view == HistoryView::kPanel) {
    out["panel"] = query.panel;
    if (!query.lot.empty()) out["lot"] = query.lot;
  } else if (history.view == HistoryView::kLot) {
    out["lot"] = query.lot;
  }
  out["since"] = TextOrNull(query.since);
  if (history.view == HistoryView::kPanel) {
    Json records = Json::array();
    for (const StoredPanel& stored : history.panels) records.push_back(PanelRecordJson(stored));
    out["records"] = records;
    return out.dump(2) + "\n";
  }
  Json runs = Json::array();
  for (const StoredRun& stored : history.runs) {
    Json run = RunJson(stored);
    if (history.view == HistoryView::kLot) {
      Json panels = Json::array();
      for (const StoredPanel& panel : history.panels) {
        if (panel.runId == stored.id) panels.push_back(PanelJson(panel.panel));
      }
      run["panels"] = panels;
    }
    runs.push_back(run);
  }
  out["runs"] = runs;
  return out.dump(2) + "\n";
}

}  // namespace lutorix
