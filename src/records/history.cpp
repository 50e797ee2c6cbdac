#include "records/history.h"

namespace lutorix {

bool ReadHistory(Failure& failure, RecordStore& store, const RecordQuery& query, History* history) {
  history->query = query;
  if (!query.panel.empty()) {
    history->view = HistoryView::kPanel;
    return store.Panels(failure, query, 0, true, &history->panels);
  }
  history->view = query.lot.empty() ? HistoryView::kRuns : HistoryView::kLot;
  if (!store.Runs(failure, query, &history->runs)) return false;
  if (history->view == HistoryView::kLot) {
    for (const StoredRun& run : history->runs) {
      if (!store.Panels(failure, RecordQuery{}, run.id, false, &history->panels)) return false;
    }
  }
  return true;
}

}  // namespace lutorix
