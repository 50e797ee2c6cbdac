#include "lot/stored_lot.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "lot/lot_journal.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

using Json = nlohmann::json;

constexpr char kSummaryName[] = "lot.json";

std::string TextOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The run of the lot.json in `folder` and the names of its panels, in its
// order.
[[nodiscard]] bool ReadSummary(Failure& failure, const std::string& folder, LotRun* run,
                               std::vector<std::string>* panels) {
  std::string text;
  if (const FileResult read = ReadWholeFile(JoinPath(folder, kSummaryName), &text); !read) {
    return failure.Set(read.With(std::string("cannot read ") + kSummaryName), folder);
  }
  const Json summary = Json::parse(text, nullptr, false);
  const auto version = summary.is_object() ? summary.find("schema_version") : summary.end();
  const auto lot = summary.is_object() ? summary.find("lot") : summary.end();
  if (!summary.is_object() || version == summary.end() || !version->is_number_integer() ||
      lot == summary.end() || !lot->is_array()) {
    return failure.Set(std::string(kSummaryName) + ": not a lot summary", folder);
  }
  if (version->get<int>() > kLotSchemaVersion) {
    return failure.Set(std::string(kSummaryName) + ": schema version " +
                           std::to_string(version->get<int>()) + ", newer than this program's " +
                           std::to_string(kLotSchemaVersion),
                       folder);
  }
  run->program = TextOf(summary, "program");
  run->commandLine = TextOf(summary, "command_line");
  run->started = TextOf(summary, "started");
  run->finished = TextOf(summary, "finished");
  const auto station = summary.find("station");
  if (station != summary.end() && station->is_object()) {
    run->station.name = TextOf(*station, "name");
    run->station.instrument = TextOf(*station, "instrument");
    run->station.operatorName = TextOf(*station, "operator");
  }
  for (const Json& panel : *lot) {
    const std::string name = panel.is_object() ? TextOf(panel, "panel") : std::string();
    if (name.empty()) {
      return failure.Set(std::string(kSummaryName) + ": a panel without its name", folder);
    }
    panels->push_back(name);
  }
  return true;
}

}  // namespace

bool HoldsStoredLot(const std::string& folder) {
  return IsRegularFile(JoinPath(folder, kSummaryName));
}

bool ReadStoredLot(Failure& failure, const std::string& folder, StoredLot* lot) {
  StoredLot read;
  read.folder = folder;
  read.name = OwnName(folder);
  std::vector<std::string> names;
  if (!ReadSummary(failure, folder, &read.run, &names)) return false;
  std::map<std::string, LotPanelRecord> records;
  bool endsCut = false;
  if (!ReadLotJournal(failure, JoinPath(folder, kLotJournalName), &records, &endsCut)) {
    failure.subject = folder;  // the lot, as the other faults of it name it
    return false;
  }
  for (const std::string& name : names) {
    const auto found = records.find(name);
    if (found == records.end()) {
      return failure.Set(std::string(kLotJournalName) + ": no record of the panel " + name, folder);
    }
    read.records.push_back(found->second);
  }
  *lot = std::move(read);
  return true;
}

bool ReadStoredLots(Failure& failure, const std::vector<std::string>& paths,
                    std::vector<StoredLot>* lots) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    if (HoldsStoredLot(path)) {
      folders.push_back(path);
      continue;
    }
    std::vector<FolderEntry> entries;
    std::string reason;
    if (!ListFolder(path, &entries, &reason)) {
      return failure.Set("cannot read the folder (" + reason + ")", path);
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& entry : entries) {
      const std::string folder = JoinPath(path, entry.name);
      if (entry.folder && HoldsStoredLot(folder)) folders.push_back(folder);
    }
  }
  std::vector<StoredLot> read(folders.size());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (!ReadStoredLot(failure, folders[i], &read[i])) return false;
  }
  std::stable_sort(read.begin(), read.end(), [](const StoredLot& a, const StoredLot& b) {
    return a.run.started != b.run.started ? a.run.started < b.run.started : a.name < b.name;
  });
  *lots = std::move(read);
  return true;
}

bool ReadRecordedLots(Failure& failure, RecordStore& store, const RecordQuery& query,
                      std::vector<StoredLot>* lots) {
  RecordQuery runsOf;
  runsOf.lot = query.lot;
  runsOf.since = query.since;
  std::vector<StoredRun> runs;
  if (!store.Runs(failure, runsOf, &runs)) return false;
  lots->clear();
  for (const StoredRun& run : runs) {
    if (run.run.lot.empty()) continue;
    std::vector<StoredPanel> panels;
    if (!store.Panels(failure, RecordQuery{}, run.id, true, &panels)) return false;
    StoredLot lot;
    lot.name = run.run.lot;
    lot.run.program = run.run.programVersion;
    lot.run.commandLine = run.run.commandLine;
    lot.run.started = run.run.started;
    lot.run.finished = run.finished;
    lot.run.station = {run.run.station, run.run.instrument, run.run.operatorName};
    for (const StoredPanel& panel : panels) {
      if (panel.panel.kind == RecordKind::kCalibration) {
        lot.records.push_back(LotRecordFromStore(panel.panel));
      }
    }
    // The lot's own order, as its summary has it, whatever order its
    // panels finished in.
    std::sort(lot.records.begin(), lot.records.end(),
              [](const LotPanelRecord& a, const LotPanelRecord& b) {
                return a.panel.name < b.panel.name;
              });
    lots->push_back(std::move(lot));
  }
  return true;
}

}  // namespace lutorix
