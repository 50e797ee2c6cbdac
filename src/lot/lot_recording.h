// What a lot records of itself while it runs: each finished panel's record
// in OUTPUT/lot.jsonl (lot_journal.h) and, with --db, in the records
// database (records/record_store.h); and what a resumed lot takes up again:
// a panel whose measurement files, options and outputs are those its last
// record names, as it was judged then.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lot/lot_journal.h"
#include "lot/lot_summary.h"
#include "records/record_store.h"

namespace lutorix {

class LotRecording {
 public:
  struct Options {
    std::string output;   // the lot's output folder
    std::string lot;      // the lot's name (its folder's)
    std::string target;   // the records database, "" for none
    bool resume = false;  // take up what earlier runs recorded
  };

  // Opens the database (before anything is written: a target that is not a
  // records database fails with FailureKind::kInput, one that cannot be
  // reached with kOutput) and writes the run's row, or finds the incomplete
  // run of the lot at this station to go on in when resuming.
  [[nodiscard]] bool OpenDatabase(Failure& failure, const Options& options,
                                  const LotSummary& summary);

  // Starts the journal in the output folder (it exists by now). False, with
  // the path and the reason in `failure` (kOutput), when it cannot be.
  [[nodiscard]] bool OpenJournal(Failure& failure);

  // The result the last run recorded for `panel`, when resuming and its
  // measurement files (`inputs`, with their checksums), its options and its
  // outputs (`outputs`, the files a calibration of it writes) are as that
  // record names them; null otherwise (it is calibrated again).
  const LotPanelRecord* Unchanged(const LotPanel& panel, const std::vector<FileChecksum>& inputs,
                                  const std::string& options,
                                  const std::vector<std::string>& outputs) const;

  // Records a finished panel: a line of the journal, and its record in the
  // database (`fresh` false for a panel taken up unchanged, whose line the
  // journal holds). Threads may call it at once. False when either cannot be
  // written, with what failed in `failure`.
  [[nodiscard]] bool Record(Failure& failure, const LotPanelRecord& record, bool fresh,
                            const LotTolerances& tolerances);

  // Marks the run complete in the database.
  [[nodiscard]] bool Finish(Failure& failure, const std::string& finished);

 private:
  Options options_;
  LotJournal journal_;
  std::unique_ptr<RecordStore> store_;
  RunId run_ = 0;
};

// The checksums of `paths` (those that exist), with `role`, each named by
// its path below the folder `base` with '/' between names (a path outside it
// as it is): the lot's files by their places in the lot and in its output,
// wherever the two folders are.
std::vector<FileChecksum> ChecksumsOf(const std::vector<std::string>& paths, FileRole role,
                                      const std::string& base);

// The run as the database keeps it: the lot's name, station, program,
// command line, start and every profile's limits ("sRGB Warm.white_delta_xy"
// = "0.0025", "none" for no limit).
RunRecord LotRunRecord(const std::string& lot, const LotRun& run, const LotTolerances& tolerances);

}  // namespace lutorix
