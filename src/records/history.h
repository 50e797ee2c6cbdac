// What --history answers, read from the store and composed for people
// (text) or programs (JSON): a panel's whole history, a lot's runs with
// their panels, or the runs over time.
#pragma once

#include <string>
#include <vector>

#include "records/record_store.h"

namespace lutorix {

enum class HistoryView {
  kRuns,   // no panel and no lot asked: every run, one line each
  kLot,    // a lot: its runs, each with its panels' verdicts
  kPanel,  // a panel: every record of it, with files and figures
};

struct History {
  HistoryView view = HistoryView::kRuns;
  RecordQuery query;
  std::vector<StoredRun> runs;      // kRuns and kLot
  std::vector<StoredPanel> panels;  // kLot (without files and figures) and kPanel
};

// Reads what `query` asks: the panel's records when it names a panel (in
// the lot, when it names one too), else the lot's runs when it names a lot,
// else the runs; each from `query.since` on when given.
[[nodiscard]] bool ReadHistory(Failure& failure, RecordStore& store, const RecordQuery& query,
                               History* history);

// Each with LF line ends.
std::string HistoryText(const History& history);
std::string HistoryJson(const History& history);

}  // namespace lutorix
