// One panel's calibration kept in the production records: -c, -x, -a and
// --refine with --db TARGET (and, as for a lot, --station FILE,
// --instrument TEXT, --operator TEXT and --tolerances FILE) after their own
// words. The calibration runs as it does without them and writes the same
// files; the run is then recorded as a run of its own (no lot): the panel's
// files with their SHA-256, each profile's predicted figures and its verdict
// against the tolerances, or why it failed.
#pragma once

#include <string>
#include <vector>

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

// Runs the calibration `calibration` (the words without the record
// options) and records it; the database is opened, and the station and
// tolerances files read, before anything is written. The calibration's exit
// code, or 2 or 4 when the records cannot be kept.
int RunWithPanelRecords(const std::vector<std::string>& words,
                        const std::vector<std::string>& calibration,
                        const PanelRecordOptions& options);

}  // namespace lutorix
