// One panel's calibration or verification kept in the production records:
// -c, -x, -a, --refine and --verify with --db TARGET (and, as for a lot,
// --station FILE, --instrument TEXT, --operator TEXT and --tolerances FILE)
// after their own words. The mode runs as it does without them and writes
// the same files; the run is then recorded as a run of its own (no lot): the
// panel's files with their SHA-256, each profile's figures and its verdict
// against the tolerances, or why it failed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lot/lot_summary.h"
#include "lot/tolerances.h"
#include "records/record_store.h"

namespace lutorix {

struct PanelRecordOptions {
  bool wanted = false;  // --db was given
  std::string target;
  std::string station;  // the station file, "" for none
  std::string instrument, operatorName;
  bool instrumentGiven = false, operatorGiven = false;
  std::string tolerances;  // "" for the defaults
};

// True for the modes that may keep records of their panel.
bool KeepsPanelRecords(const std::vector<std::string>& words);

// Takes the record options off the end of `words` (the whole command line)
// into `options`, the words of the calibration itself into `calibration`.
// 0, or the exit code after the one error line (an option without its
// value, or record options without --db).
int SplitPanelRecordOptions(const std::vector<std::string>& words,
                            std::vector<std::string>* calibration, PanelRecordOptions* options);

// The same for a mode whose words start at `first` and which takes
// --tolerances FILE without --db as well (--verify judges with it).
int SplitRecordOptions(const std::vector<std::string>& words, std::size_t first,
                       bool toleranceAlone, std::vector<std::string>* own,
                       PanelRecordOptions* options);

// What one panel's run keeps of itself: the run as the records name it, the
// tolerances in force and, with --db, the store it writes to.
struct PanelRecords {
  LotRun run;
  LotTolerances tolerances;
  std::unique_ptr<RecordStore> store;  // null without --db
};

// Fills in the run (program, command line `words`, start, station) and
// reads the station and tolerances files `options` name. 0, or exit 2
// after the one error line.
int ReadPanelRecordOptions(const std::vector<std::string>& words, const PanelRecordOptions& options,
                           PanelRecords* records);

// Opens the database of `options` for writing when --db was given. 0, or
// exit 2 (not a records database) or 4 (it cannot be opened or reached)
// after the one error line.
int OpenPanelRecords(const PanelRecordOptions& options, PanelRecords* records);

// 0, or exit 2 after the one error line, when the SQLite file the records
// go to is one of the run's `outputs`: the output renamed over it would
// take the records written into it away with it.
int RefuseRecordsAmongOutputs(const PanelRecordOptions& options,
                              const std::vector<std::string>& outputs);

// Writes the run's row, incomplete; its id goes to `id`.
[[nodiscard]] bool StartPanelRun(Failure& failure, PanelRecords& records, RunId* id);

// Writes the run's one panel record and marks the run complete.
[[nodiscard]] bool FinishPanelRun(Failure& failure, PanelRecords& records, RunId id,
                                  const PanelRecord& panel);

// Tells `failure` in the one error line: its exit code, 2 for a target that
// is not a records database, 4 for one that cannot be reached or written.
int RecordsFailed(const Failure& failure);

// Runs the calibration `calibration` (the words without the record
// options) and records it; the database is opened, and the station and
// tolerances files read, before anything is written. The calibration's exit
// code, or 2 or 4 when the records cannot be kept.
int RunWithPanelRecords(const std::vector<std::string>& words,
                        const std::vector<std::string>& calibration,
                        const PanelRecordOptions& options);

}  // namespace lutorix
