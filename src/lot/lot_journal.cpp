#include "lot/lot_journal.h"

#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

// A record is a few kilobytes; a line much longer is none of the program's.
constexpr std::size_t kLongestLine = 1 << 20;

}  // namespace

FileResult ReadLotJournal(const std::string& path, std::map<std::string, LotPanelRecord>* records,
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

FileResult LotJournal::Open(const std::string& output, bool resume, std::string* failed) {
  path_ = JoinPath(output, kLotJournalName);
  earlier_.clear();
  if (!resume || !PathExists(path_)) {
    const FileResult removed = RemoveFileIfPresent(path_);
    if (!removed) *failed = path_;
    return removed;
  }
  bool endsCut = false;
  if (const FileResult read = ReadLotJournal(path_, &earlier_, &endsCut); !read) {
    *failed = path_;
    return read;
  }
  // A line a killed run cut short is ended, so that the next record starts
  // a line of its own.
  if (!endsCut) return {};
  const FileResult ended = AppendTextLine(path_, "");
  if (!ended) *failed = path_;
  return ended;
}

const LotPanelRecord* LotJournal::Earlier(const std::string& name) const {
  const auto found = earlier_.find(name);
  return found == earlier_.end() ? nullptr : &found->second;
}

FileResult LotJournal::Append(const LotPanelRecord& record, const LotTolerances& tolerances) {
  const std::string line = ComposePanelRecordLine(record, tolerances);
  std::lock_guard<std::mutex> lock(mutex_);
  return AppendTextLine(path_, line);
}

}  // namespace lutorix
