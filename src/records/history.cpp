#include "records/history.h"

namespace lutorix {

bool ReadHistory(RecordStore& store, const RecordQuery& query, History* history, RecordsFailure* failure) {
  history->query = query;
  if (!query.panel.empty()) {
    history->view = HistoryView::kPanel;
    return store.Panels(query, 0, true, &history->panels, failure);
  }
  history->view = query.lot.empty() ? HistoryView::kRuns : HistoryView::kLot;
  if (!store.Runs(query, &history->runs, failure)) return false;
  if (history->view == HistoryView::kLot) {
    for (const StoredRun& run : history->runs) {
      if (!store.Panels(RecordQuery{}, run.id, false, &history->panels, failure)) return false;
    }
  }
  return true;
}

}  // namespace lutorix
