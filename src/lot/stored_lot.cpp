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

// lot.json's run and the names of its panels, in its order.
bool ReadSummary(const std::string& path, LotRun* run, std::vector<std::string>* panels,
                 std::string* error) {
  std::string text;
  if (const FileResult read = ReadWholeFile(path, &text); !read) {
    *error = read.With(std::string("cannot read ") + kSummaryName);
    return false;
  }
  const Json summary = Json::parse(text, nullptr, false);
  const auto version = summary.is_object() ? summary.find("schema_version") : summary.end();
  const auto lot = summary.is_object() ? summary.find("lot") : summary.end();
  if (!summary.is_object() || version == summary.end() || !version->is_number_integer() ||
      lot == summary.end() || !lot->is_array()) {
    *error = std::string(kSummaryName) + ": not a lot summary";
    return false;
  }
  if (version->get<int>() > kLotSchemaVersion) {
    *error = std::string(kSummaryName) + ": schema version " + std::to_string(version->get<int>()) +
             ", newer than this program's " + std::to_string(kLotSchemaVersion);
    return false;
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
      *error = std::string(kSummaryName) + ": a panel without its name";
      return false;
    }
    panels->push_back(name);
  }
  return true;
}

}  // namespace

bool HoldsStoredLot(const std::string& folder) {
  return IsRegularFile(JoinPath(folder, kSummaryName));
}

bool ReadStoredLot(const std::string& folder, StoredLot* lot, std::string* error) {
  StoredLot read;
  read.folder = folder;
  read.name = OwnName(folder);
  std::vector<std::string> names;
  if (!ReadSummary(JoinPath(folder, kSummaryName), &read.run, &names, error)) return false;
  std::map<std::string, LotPanelRecord> records;
  bool endsCut = false;
  if (const FileResult journal =
          ReadLotJournal(JoinPath(folder, kLotJournalName), &records, &endsCut);
      !journal) {
    *error = journal.With(std::string("cannot read ") + kLotJournalName);
    return false;
  }
  for (const std::string& name : names) {
    const auto found = records.find(name);
    if (found == records.end()) {
      *error = std::string(kLotJournalName) + ": no record of the panel " + name;
      return false;
    }
    read.records.push_back(found->second);
  }
  *lot = std::move(read);
  return true;
}

bool ReadStoredLots(const std::vector<std::string>& paths, std::vector<StoredLot>* lots,
                    std::string* subject, std::string* error) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    if (HoldsStoredLot(path)) {
      folders.push_back(path);
      continue;
    }
    std::vector<FolderEntry> entries;
    std::string reason;
    if (!ListFolder(path, &entries, &reason)) {
      *subject = path;
      *error = "cannot read the folder (" + reason + ")";
      return false;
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
    if (!ReadStoredLot(folders[i], &read[i], error)) {
      *subject = folders[i];
      return false;
    }
  }
  std::stable_sort(read.begin(), read.end(), [](const StoredLot& a, const StoredLot& b) {
    return a.run.started != b.run.started ? a.run.started < b.run.started : a.name < b.name;
  });
  *lots = std::move(read);
  return true;
}

bool ReadRecordedLots(RecordStore& store, const RecordQuery& query, std::vector<StoredLot>* lots,
                      RecordsFailure* failure) {
  RecordQuery runsOf;
  runsOf.lot = query.lot;
  runsOf.since = query.since;
  std::vector<StoredRun> runs;
  if (!store.Runs(runsOf, &runs, failure)) return false;
  lots->clear();
  for (const StoredRun& run : runs) {
    if (run.run.lot.empty()) continue;
    std::vector<StoredPanel> panels;
    if (!store.Panels(RecordQuery{}, run.id, true, &panels, failure)) return false;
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
