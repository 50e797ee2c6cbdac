// OUTPUT/lot.jsonl: the record of each panel of a lot, appended as the
// panel finishes (lot_records.h), so that the lot can be followed while it
// runs. A run starts it anew; a resumed run (--resume) reads what the runs
// before it recorded and appends to it, so that the last record of a panel
// is the one that counts.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "core/failure.h"
#include "lot/lot_records.h"
#include "lot/tolerances.h"

namespace lutorix {

constexpr char kLotJournalName[] = "lot.jsonl";

// Reads the journal at `path`: each panel's last record into `records`
// (lines that are no record, as one a kill cut short, passed over);
// `endsCut` true when its last line has no line end. False, with the path
// and the reason in `failure`, when it cannot be read.
[[nodiscard]] bool ReadLotJournal(Failure& failure, const std::string& path,
                                  std::map<std::string, LotPanelRecord>* records, bool* endsCut);

class LotJournal {
 public:
  // The journal of the lot whose outputs go into the folder `output`: with
  // `resume` the records already there are read (a last line cut short by a
  // kill is passed over and ended), else an earlier journal is removed.
  // False, with the path and the reason in `failure` (kOutput), when it
  // cannot be read, removed or ended.
  [[nodiscard]] bool Open(Failure& failure, const std::string& output, bool resume);

  // The last record of the panel `name` that an earlier run left; null when
  // there is none (or the journal was started anew).
  const LotPanelRecord* Earlier(const std::string& name) const;

  // Appends the record of one finished panel; threads may call it at once.
  // False, with the path and the reason in `failure` (kOutput), when it
  // cannot be written.
  [[nodiscard]] bool Append(Failure& failure, const LotPanelRecord& record,
                            const LotTolerances& tolerances);

 private:
  std::string path_;
  std::map<std::string, LotPanelRecord> earlier_;
  std::mutex mutex_;
};

}  // namespace lutorix
