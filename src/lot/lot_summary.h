// The summary of a lot, in three files of the output folder: lot.csv (one
// row per panel and profile), lot.json (the run: its program, command line,
// times, station and tolerances; the same rows, and per panel its native
// white, primaries, black and contrast, and the notes on its readings when
// there are any) and lot.html (one self-contained page, the failing panels
// first). Rows follow the panels' order (lot_panels.h).
#pragma once

#include <string>
#include <vector>

#include "core/failure.h"
#include "lot/lot_panels.h"
#include "lot/lot_results.h"
#include "lot/tolerances.h"
#include "records/station_file.h"

namespace lutorix {

// The version of lot.json's form; it grows when a field changes meaning or
// goes (a new field keeps it).
constexpr int kLotSchemaVersion = 2;

// What lot.json says of the run that judged the lot.
struct LotRun {
  std::string program;      // "lutorix 0.1.0"
  std::string commandLine;  // the words as one text (records/target.h CommandLineText)
  std::string started;      // UTC, records/utc_time.h
  std::string finished;
  StationInfo station;
};

struct LineCharts;  // line_charts.h

struct LotSummary {
  LotRun run;
  std::vector<LotPanel> panels;
  std::vector<PanelResult> results;  // one per panel, same order
  LotTolerances tolerances;
  // Each calibrated panel's report was written as NAME/report.html beside
  // the summary (--reports): lot.html links them.
  bool reports = false;
  // The control charts of the line the lot was run in, this lot last (--lot
  // --line): lot.json's "line" and a section of lot.html; null for none.
  const LineCharts* line = nullptr;
};

struct LotCounts {
  std::size_t pass = 0, retest = 0, fail = 0, error = 0;
};
LotCounts CountVerdicts(const LotSummary& summary);

// Each text with LF line ends. lot.csv starts with a UTF-8 byte-order mark,
// which tells a spreadsheet that its text (the reasons' "ΔE2000") is UTF-8.
std::string ComposeLotCsv(const LotSummary& summary);
std::string ComposeLotJson(const LotSummary& summary);
std::string ComposeLotPage(const LotSummary& summary);  // lot_page.cpp

// Writes lot.csv, lot.json and lot.html into the folder `output`, in that
// order, each with CR LF line ends and replaced whole. False, with the path
// that could not be written and the reason in `failure` (kOutput), when one
// cannot be.
[[nodiscard]] bool WriteLotSummary(Failure& failure, const LotSummary& summary,
                                   const std::string& output);

// Removes the summary an earlier run left in `output`: the temporary files
// of a write of it that was stopped, then lot.html, lot.json and lot.csv,
// the reverse of the order they are written. With both going file by file,
// the summary files in a folder are at every moment the first ones of
// lot.csv, lot.json, lot.html, all from one run. False, with the path of a
// file that could not be removed and the reason in `failure` (kOutput), when
// one is still there.
[[nodiscard]] bool RemoveLotSummary(Failure& failure, const std::string& output);

// The files a lot writes into `output` beside the panels' folders: the
// summary's (lot.csv, lot.json, lot.html) and the journal (lot.jsonl).
std::vector<std::string> LotFilesIn(const std::string& output);

// A number with `decimals` decimals; "" when it is not finite.
std::string LotNumber(double value, int decimals);

}  // namespace lutorix
