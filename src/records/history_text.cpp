// --history for people: aligned columns, times in UTC, figures with their
// likely range in brackets (a verification's measured figures with the
// range their prediction gave), "-" where a figure is not defined.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text_columns.h"
#include "records/history.h"

namespace lutorix {

namespace {

std::string FigureText(const Figure& figure, int decimals) {
  std::string text = ShownNumber(figure.value, decimals);
  if (!std::isnan(figure.low) || !std::isnan(figure.high)) {
    text +=
        " [" + ShownNumber(figure.low, decimals) + ", " + ShownNumber(figure.high, decimals) + "]";
  }
  return text;
}

std::string Count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string LotName(const std::string& lot) { return lot.empty() ? "(one panel)" : lot; }

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

std::string Since(const RecordQuery& query) { return query.since.empty() ? "" : " since " + query.since; }

std::string RunsText(const History& history) {
  std::string text = "Runs" + Since(history.query) + ": " + std::to_string(history.runs.size()) + "\n";
  if (history.runs.empty()) return text;
  TextTable rows = {
      {"run", "started", "finished", "lot", "station", "panels", "pass", "fail", "error"}};
  for (const StoredRun& run : history.runs) {
    rows.push_back({std::to_string(run.id), run.run.started, run.complete ? run.finished : "(incomplete)",
                    LotName(run.run.lot), OrDash(run.run.station), std::to_string(run.pass + run.fail + run.error),
                    std::to_string(run.pass), std::to_string(run.fail), std::to_string(run.error)});
  }
  return text + AlignedColumns(rows, "");
}

std::string RunHeader(const StoredRun& run) {
  std::string text = "Run " + std::to_string(run.id) + ": " + (run.complete ? "complete" : "incomplete") +
                     ", started " + run.run.started;
  if (run.complete) text += ", finished " + run.finished;
  text += "\n";
  TextTable rows = {{"station:", OrDash(run.run.station)},
                    {"instrument:", OrDash(run.run.instrument)},
                    {"operator:", OrDash(run.run.operatorName)},
                    {"program:", OrDash(run.run.programVersion)},
                    {"command line:", OrDash(run.run.commandLine)}};
  std::string tolerances;
  for (const auto& [name, value] : run.run.tolerances) {
    tolerances += (tolerances.empty() ? "" : ", ") + name + " = " + value;
  }
  rows.push_back({"tolerances:", tolerances.empty() ? "(the defaults)" : tolerances});
  rows.push_back({"panels:", std::to_string(run.pass + run.fail + run.error) + " (" + std::to_string(run.pass) +
                                 " pass, " + std::to_string(run.fail) + " fail, " + std::to_string(run.error) +
                                 " error)"});
  return text + AlignedColumns(rows, "  ");
}

std::string LotText(const History& history) {
  std::string text = "Lot " + history.query.lot + Since(history.query) + ": " +
                     Count(static_cast<int64_t>(history.runs.size()), "run", "runs") + "\n";
  for (const StoredRun& run : history.runs) {
    text += "\n" + RunHeader(run);
    TextTable rows = {{"panel", "identifier", "record", "verdict", "recorded", "reason"}};
    for (const StoredPanel& stored : history.panels) {
      if (stored.runId != run.id) continue;
      const PanelRecord& p = stored.panel;
      rows.push_back({p.name, p.identifier, RecordKindName(p.kind), RecordVerdictName(p.verdict), p.recorded,
                      p.reason});
    }
    if (rows.size() > 1) text += "\n" + AlignedColumns(rows, "  ");
  }
  return text;
}

std::string PanelText(const History& history) {
  std::string text = "Panel " + history.query.panel;
  if (!history.query.lot.empty()) text += " in lot " + history.query.lot;
  text += Since(history.query) + ": " + Count(static_cast<int64_t>(history.panels.size()), "record", "records") +
          "\n";
  for (const StoredPanel& stored : history.panels) {
    const PanelRecord& p = stored.panel;
    const RunRecord& run = stored.run;
    text += "\n" + p.recorded + "  " + RecordKindName(p.kind) + "  " + RecordVerdictName(p.verdict) + "\n";
    TextTable rows = {{"lot:", LotName(run.lot) + " (run " + std::to_string(stored.runId) + ")"},
                      {"station:", OrDash(run.station) + "; instrument: " + OrDash(run.instrument) +
                                       "; operator: " + OrDash(run.operatorName)},
                      {"program:", OrDash(run.programVersion)},
                      {"panel:", p.name + ", identifier " + p.identifier + ", source " +
                                     OrDash(p.sourceKind) + ", options " + OrDash(p.options)}};
    // A verification's reason is the warning its readings raised, whatever
    // its verdict.
    if (!p.reason.empty()) {
      rows.push_back({p.kind == RecordKind::kVerification ? "warning:" : "reason:", p.reason});
    }
    if (const PanelRecord::Native& n = p.native; !std::isnan(n.whiteX)) {
      rows.push_back({"native:", "white x " + ShownNumber(n.whiteX, 5) + ", y " +
                                     ShownNumber(n.whiteY, 5) + ", " +
                                     ShownNumber(n.whiteLuminance, 1) + " cd/m2; black " +
                                     ShownNumber(n.blackLuminance, 3) + " cd/m2; contrast " +
                                     ShownNumber(n.contrast, 0)});
    }
    text += AlignedColumns(rows, "  ");
    if (!p.files.empty()) {
      TextTable files;
      for (const FileChecksum& file : p.files) files.push_back({FileRoleName(file.role), file.sha256, file.path});
      text += "  files (SHA-256):\n" + AlignedColumns(files, "    ");
    }
    if (!p.profiles.empty()) {
      TextTable figures = {{"profile", "basis", "verdict", "white dE2000", "white dxy",
                            "mean grey dE2000", "max grey dE2000", "gamma at 50%", "contrast",
                            "reason"}};
      for (const ProfileFigures& f : p.profiles) {
        figures.push_back({f.profile, FigureBasisName(f.basis), RecordVerdictName(f.verdict),
                           FigureText(f.whiteDeltaE, 2), FigureText(f.whiteDeltaXy, 4),
                           FigureText(f.meanGreyDeltaE, 2), FigureText(f.maxGreyDeltaE, 2),
                           FigureText(f.gammaAt50, 2), FigureText(f.contrast, 0), f.reason});
      }
      text += AlignedColumns(figures, "  ");
      if (p.kind == RecordKind::kVerification) {
        text +=
            "  measured on the calibrated panel; in brackets the likely range the prediction "
            "gave\n";
      }
    }
  }
  return text;
}

}  // namespace

std::string HistoryText(const History& history) {
  switch (history.view) {
    case HistoryView::kPanel:
      return PanelText(history);
    case HistoryView::kLot:
      return LotText(history);
    case HistoryView::kRuns:
      break;
  }
  return RunsText(history);
}

}  // namespace lutorix
