// --history for people: aligned columns, times in UTC, figures with their
// likely range in brackets (a verification's measured figures with the
// range their prediction gave), "-" where a figure is not defined.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "records/history.h"

namespace lutorix {

namespace {

using Table = std::vector<std::vector<std::string>>;

// The rows with their columns lined up two blanks apart.
std::string Columns(const Table& rows, const std::string& indent) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line = indent;
    for (std::size_t c = 0; c < row.size(); ++c) {
      std::string cell = row[c];
      if (c + 1 < row.size()) cell.resize(widths[c] + 2, ' ');
      line += cell;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

std::string Number(double value, int decimals) {
  if (std::isnan(value)) return "-";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string FigureText(const Figure& figure, int decimals) {
  std::string text = Number(figure.value, decimals);
  if (!std::isnan(figure.low) || !std::isnan(figure.high)) {
    text += " [" + Number(figure.low, decimals) + ", " + Number(figure.high, decimals) + "]";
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
  Table rows = {{"run", "started", "finished", "lot", "station", "panels", "pass", "fail", "error"}};
  for (const StoredRun& run : history.runs) {
    rows.push_back({std::to_string(run.id), run.run.started, run.complete ? run.finished : "(incomplete)",
                    LotName(run.run.lot), OrDash(run.run.station), std::to_string(run.pass + run.fail + run.error),
                    std::to_string(run.pass), std::to_string(run.fail), std::to_string(run.error)});
  }
  return text + Columns(rows, "");
}

std::string RunHeader(const StoredRun& run) {
  std::string text = "Run " + std::to_string(run.id) + ": " + (run.complete ? "complete" : "incomplete") +
                     ", started " + run.run.started;
  if (run.complete) text += ", finished " + run.finished;
  text += "\n";
  Table rows = {{"station:", OrDash(run.run.station)},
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
  return text + Columns(rows, "  ");
}

std::string LotText(const History& history) {
  std::string text = "Lot " + history.query.lot + Since(history.query) + ": " +
                     Count(static_cast<int64_t>(history.runs.size()), "run", "runs") + "\n";
  for (const StoredRun& run : history.runs) {
    text += "\n" + RunHeader(run);
    Table rows = {{"panel", "identifier", "record", "verdict", "recorded", "reason"}};
    for (const StoredPanel& stored : history.panels) {
      if (stored.runId != run.id) continue;
      const PanelRecord& p = stored.panel;
      rows.push_back({p.name, p.identifier, RecordKindName(p.kind), RecordVerdictName(p.verdict), p.recorded,
                      p.reason});
    }
    if (rows.size() > 1) text += "\n" + Columns(rows, "  ");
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
    Table rows = {
        {"lot:", LotName(run.lot) + " (run " + std::to_string(stored.runId) + ")"},
        {"station:", OrDash(run.station) + "; instrument: " + OrDash(run.instrument) +
                         "; operator: " + OrDash(run.operatorName)},
        {"program:", OrDash(run.programVersion)},
        {"panel:", p.name + ", identifier " + p.identifier + ", source " + OrDash(p.sourceKind) + ", options " +
                       OrDash(p.options)}};
    // A verification's reason is the warning its readings raised, whatever
    // its verdict.
    if (!p.reason.empty()) {
      rows.push_back({p.kind == RecordKind::kVerification ? "warning:" : "reason:", p.reason});
    }
    text += Columns(rows, "  ");
    if (!p.files.empty()) {
      Table files;
      for (const FileChecksum& file : p.files) files.push_back({FileRoleName(file.role), file.sha256, file.path});
      text += "  files (SHA-256):\n" + Columns(files, "    ");
    }
    if (!p.profiles.empty()) {
      Table figures = {{"profile", "basis", "verdict", "white dE2000", "white dxy", "mean grey dE2000",
                        "max grey dE2000", "gamma at 50%", "contrast", "reason"}};
      for (const ProfileFigures& f : p.profiles) {
        figures.push_back({f.profile, FigureBasisName(f.basis), RecordVerdictName(f.verdict),
                           FigureText(f.whiteDeltaE, 2), FigureText(f.whiteDeltaXy, 4),
                           FigureText(f.meanGreyDeltaE, 2), FigureText(f.maxGreyDeltaE, 2),
                           FigureText(f.gammaAt50, 2), FigureText(f.contrast, 0), f.reason});
      }
      text += Columns(figures, "  ");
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
