// A lot's record of each panel as it finishes, one JSON object a line in
// OUTPUT/lot.jsonl (JSON Lines), so that a manufacturing system can follow
// a lot while it runs, and a resumed run can take a panel whose measurement
// files, options and outputs are unchanged as it was judged:
//
//   {"panel": "p-0001", "identifier": "p-0001", "source": "p-0001.csv",
//    "options": "-c", "recorded": "2027-01-02T18:58:15Z", "verdict": "pass",
//    "files": [{"role": "input", "path": "p-0001.csv", "sha256": "..."}, ...],
//    "native": {...}, "native_verdict": "pass", "native_reason": "",
//    "notes": [...], "profiles": [{"profile": ..., "verdict":
//    ..., "white_delta_e2000": 0.12, "white_delta_e2000_likely": [0.05, 0.3],
//    ...}], "record_version": 2}
//
// (one line; "reason" instead of native and profiles for a panel that could
// not be calibrated). Numbers are written as the shortest text that reads
// back as the same double; a figure that is not defined is null, an
// infinite contrast (no black) "inf".
#pragma once

#include <string>
#include <vector>

#include "lot/lot_panels.h"
#include "lot/lot_results.h"
#include "lot/tolerances.h"
#include "records/records.h"

namespace lutorix {

// The form of a record. A line of another form (the records before it, of
// version 1, carried none) is not read back: a resumed run calibrates
// that panel again, since its figures lack the likely ranges and the
// corrections' aim its verdict is now made of.
constexpr int kPanelRecordVersion = 2;

// What a lot knows of one panel once it is done: the panel, its result (with
// the checksums of the files it read and wrote) and the options that shaped
// its calibration.
struct LotPanelRecord {
  LotPanel panel;
  PanelResult result;
  std::string options;   // "-c" or "--refine"
  std::string recorded;  // UtcTimestamp
};

// The record as one line of lot.jsonl, without its line end.
std::string ComposePanelRecordLine(const LotPanelRecord& record, const LotTolerances& tolerances);

// A line of lot.jsonl read back: the panel's name, identifier, source as
// shown, options, time and files, and the result as it was judged. False
// when the line is not such a record (a line a killed run cut short).
bool ParsePanelRecordLine(const std::string& line, LotPanelRecord* record);

// The same record as the records store keeps it.
PanelRecord StorePanelRecord(const LotPanelRecord& record, const LotTolerances& tolerances);

// A record the store keeps, read back as a lot's (StorePanelRecord the
// other way): the panel's name and identifier, its options, time, files and
// reason; the native colours as far as the store kept them (not the
// primaries; none in a record of the first schema) and each profile's
// predicted figures, judged against the tone of the program's profile of
// that name. A record whose verdict is error was not calibrated.
LotPanelRecord LotRecordFromStore(const PanelRecord& stored);

// The panels' verdicts judged again under `tolerances`, as the records
// store keeps them beside the records judged (records.h RejudgedPanel).
std::vector<RejudgedPanel> RejudgedPanels(const std::vector<LotPanelRecord>& records,
                                          const LotTolerances& tolerances);

}  // namespace lutorix
