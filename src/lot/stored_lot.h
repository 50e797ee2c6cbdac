// A lot as an earlier run left it in its output folder, read back without
// calculating anything: the run from lot.json (its program, command line,
// times and station) and each panel of the lot, in lot.json's order, as its
// last record in lot.jsonl holds it (lot_records.h: the figures at full
// precision). The control charts over a line's lots and --rejudge read
// lots so; they read a line's lots from the records database as well.
#pragma once

#include <string>
#include <vector>

#include "core/failure.h"
#include "lot/lot_records.h"
#include "lot/lot_summary.h"
#include "records/record_store.h"

namespace lutorix {

struct StoredLot {
  std::string folder;  // the output folder as given
  std::string name;    // its own name, the last part of the path
  LotRun run;
  std::vector<LotPanelRecord> records;
};

// Reads the lot whose summary is in `folder`. False, with what is wrong in
// `failure` ("lot.json: not a lot summary", on the folder), when lot.json or
// lot.jsonl cannot be read, lot.json is not a lot's summary, or a panel it
// names has no record in lot.jsonl.
[[nodiscard]] bool ReadStoredLot(Failure& failure, const std::string& folder, StoredLot* lot);

// True when `folder` holds a lot's summary (lot.json).
bool HoldsStoredLot(const std::string& folder);

// The lots of `paths`, each a lot's output folder or a folder whose
// subfolders are (a line's lots, kept side by side), in the order they
// started (by folder name when two started at once); a folder holding no
// lot adds none. False, with what is wrong on which folder in `failure`,
// when a folder or a lot cannot be read.
[[nodiscard]] bool ReadStoredLots(Failure& failure, const std::vector<std::string>& paths,
                                  std::vector<StoredLot>* lots);

// The lots a records database holds, as a line: each run of a lot (of the
// lot `query.lot` alone when given; started at or after `query.since` when
// given), oldest first, named by its lot, with its station, times and its
// panels' calibration records (LotRecordFromStore) in the order of their
// names, as the lot's summary has them; a run on
// one panel, in no lot, is none. The folder is "".
[[nodiscard]] bool ReadRecordedLots(Failure& failure, RecordStore& store, const RecordQuery& query,
                                    std::vector<StoredLot>* lots);

}  // namespace lutorix
