// The history of production records: every run that keeps records (a lot,
// or one panel's calibration or verification), each panel's record with the
// checksums of its files and its profiles' figures, in one database: an
// SQLite file (one station) or a PostgreSQL database (a line of stations).
//
// A run's row is written when it starts, as incomplete, and completed at its
// end; each panel's record is one transaction, so a run stopped half-way
// leaves an incomplete run and whole panel records, and a resumed run goes
// on in the same row. Several processes, on one station or several, may
// write to one database at once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "records/database.h"
#include "records/records.h"

namespace lutorix {

// What the history is asked for; an empty field does not filter.
struct RecordQuery {
  std::string lot;    // the lot's name
  std::string panel;  // a panel's identifier, or its name in a lot
  std::string since;  // the first time, UtcTimestamp form
};

class RecordStore {
 public:
  enum class Use {
    kWrite,  // a run that keeps records: the database is created on first use
    kRead,   // the history: the database must exist and hold the program's records
  };

  // Opens the database `target` names (target.h), brings an older schema to
  // the program's, and refuses a newer one, before anything is written. A
  // failure says whether the target is not a database of the program's
  // (FailureKind::kInput) or cannot be reached or written (kOutput).
  [[nodiscard]] static bool Open(Failure& failure, const std::string& target, Use use,
                                 std::unique_ptr<RecordStore>* store);

  explicit RecordStore(std::unique_ptr<Database> database) : database_(std::move(database)) {}

  // The target as messages show it, its password masked.
  const std::string& shown() const { return database_->shown(); }

  // Writes the run's row, incomplete; its id goes to `id`.
  [[nodiscard]] bool StartRun(Failure& failure, const RunRecord& run, RunId* id);

  // The latest incomplete run of the lot `lot` at `station`, for a resumed
  // run to go on in: `found` false when there is none.
  [[nodiscard]] bool FindIncompleteRun(Failure& failure, const std::string& lot,
                                       const std::string& station, RunId* id, bool* found);

  // Writes one panel's record into the run, whole or not at all. A record of
  // the same kind and panel name already in the run (a resumed run
  // calibrating it again) is replaced.
  [[nodiscard]] bool RecordPanel(Failure& failure, RunId run, const PanelRecord& panel);

  // Marks the run complete at `finished` (UtcTimestamp).
  [[nodiscard]] bool FinishRun(Failure& failure, RunId run, const std::string& finished);

  // Writes a lot's new verdicts, all or none, each beside the calibration
  // record of the panel of that name, identifier and time at the station
  // (the latest such record, when a resumed run recorded it twice); its id
  // goes to `id`. A panel without such a record fails it
  // (FailureKind::kInput: the lot was not recorded in this database).
  [[nodiscard]] bool RecordRejudging(Failure& failure, const RejudgingRecord& rejudging,
                                     int64_t* id);

  // The runs, oldest first, with their counts: of the lot `query.lot` when
  // given, started at or after `query.since` when given.
  [[nodiscard]] bool Runs(Failure& failure, const RecordQuery& query, std::vector<StoredRun>* runs);

  // The panel records, oldest first: of the panel `query.panel`, in runs of
  // the lot `query.lot`, recorded at or after `query.since`, each filter when
  // given; or of the run `run` alone when it is not 0. With their files
  // and figures when `details`.
  [[nodiscard]] bool Panels(Failure& failure, const RecordQuery& query, RunId run, bool details,
                            std::vector<StoredPanel>* panels);

 private:
  [[nodiscard]] bool WritePanel(Failure& failure, RunId run, const PanelRecord& panel);
  [[nodiscard]] bool ReadDetails(Failure& failure, int64_t recordId, PanelRecord* panel);

  std::unique_ptr<Database> database_;
  std::mutex mutex_;  // one call at a time: a lot's threads share one store
};

}  // namespace lutorix
