#include "lot/lot_journal.h"

#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

// A record is a few kilobytes; a line much longer is none of the program's.
constexpr std::size_t kLongestLine = 1 << 20;

// The journal's records as ReadLotJournal takes them, with the system's
// reason when the file cannot be read: its callers say what failed.
FileResult ReadRecords(const std::string& path, std::map<std::string, LotPanelRecord>* records,
                       bool* endsCut) {
  std::string line;
  bool longLine = false;
  char last = '\n';
  const auto take = [&](const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const char c = data[i];
      if (c != '\n') {
        if (line.size() < kLongestLine) line += c;
        longLine |= line.size() >= kLongestLine;
        continue;
      }
      if (!line.empty() && line.back() == '\r') line.pop_back();
      LotPanelRecord record;
      if (!longLine && ParsePanelRecordLine(line, &record)) {
        const std::string name = record.panel.name;
        (*records)[name] = std::move(record);
      }
      line.clear();
      longLine = false;
    }
    if (size > 0) last = data[size - 1];
    return true;
  };
  const FileResult read = ReadFileInPieces(path, take);
  *endsCut = last != '\n';
  return read;
}

}  // namespace

bool ReadLotJournal(Failure& failure, const std::string& path,
                    std::map<std::string, LotPanelRecord>* records, bool* endsCut) {
  if (const FileResult read = ReadRecords(path, records, endsCut); !read) {
    return failure.Set(read.With(std::string("cannot read ") + kLotJournalName), path);
  }
  return true;
}

bool LotJournal::Open(Failure& failure, const std::string& output, bool resume) {
  path_ = JoinPath(output, kLotJournalName);
  earlier_.clear();
  const auto started = [&](const FileResult& result) {
    return result ||
           failure.Set(FailureKind::kOutput, result.With("cannot start the lot's record"), path_);
  };
  if (!resume || !PathExists(path_)) return started(RemoveFileIfPresent(path_));
  bool endsCut = false;
  if (!started(ReadRecords(path_, &earlier_, &endsCut))) return false;
  // A line a killed run cut short is ended, so that the next record starts
  // a line of its own.
  return !endsCut || started(AppendTextLine(path_, ""));
}

const LotPanelRecord* LotJournal::Earlier(const std::string& name) const {
  const auto found = earlier_.find(name);
  return found == earlier_.end() ? nullptr : &found->second;
}

bool LotJournal::Append(Failure& failure, const LotPanelRecord& record,
                        const LotTolerances& tolerances) {
  const std::string line = ComposePanelRecordLine(record, tolerances);
  std::lock_guard<std::mutex> lock(mutex_);
  if (const FileResult written = AppendTextLine(path_, line); !written) {
    return failure.Set(FailureKind::kOutput, written.With("cannot write the lot's record"), path_);
  }
  return true;
}

}  // namespace lutorix
