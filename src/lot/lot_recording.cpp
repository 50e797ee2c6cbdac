#include "lot/lot_recording.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "core/profile_list.h"
#include "core/sha256.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

bool SameFiles(const std::vector<FileChecksum>& a, const std::vector<FileChecksum>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].path != b[i].path || a[i].sha256 != b[i].sha256) return false;
  }
  return true;
}

std::vector<FileChecksum> WithRole(const std::vector<FileChecksum>& files, FileRole role) {
  std::vector<FileChecksum> kept;
  for (const FileChecksum& file : files) {
    if (file.role == role) kept.push_back(file);
  }
  return kept;
}

}  // namespace

std::vector<FileChecksum> ChecksumsOf(const std::vector<std::string>& paths, FileRole role,
                                      const std::string& base) {
  const std::string inside = JoinPath(base, "");
  std::vector<FileChecksum> files;
  for (const std::string& path : paths) {
    std::string hex;
    Failure unread;  // a file that cannot be read has no checksum to keep
    if (!IsRegularFile(path) || !Sha256OfFile(unread, path, &hex)) continue;
    std::string name =
        path.compare(0, inside.size(), inside) == 0 ? path.substr(inside.size()) : path;
    for (char& c : name) {
      if (c == kPathSeparator) c = '/';
    }
    files.push_back({role, name, hex});
  }
  return files;
}

RunRecord LotRunRecord(const std::string& lot, const LotRun& lotRun,
                       const LotTolerances& tolerances) {
  RunRecord run;
  run.lot = lot;
  run.station = lotRun.station.name;
  run.instrument = lotRun.station.instrument;
  run.operatorName = lotRun.station.operatorName;
  run.programVersion = lotRun.program;
  run.commandLine = lotRun.commandLine;
  run.started = lotRun.started;
  for (const ProfileInfo& profile : kProfiles) {
    const ProfileTolerances limits = tolerances.For(profile.name);
    for (const ToleranceKey& key : kToleranceKeys) {
      run.tolerances.emplace_back(std::string(profile.name) + "." + key.name,
                                  LimitText(ShownLimit(limits.*key.limit, key.smallest)));
    }
  }
  for (const PanelToleranceKey& key : kPanelToleranceKeys) {
    run.tolerances.emplace_back(std::string("panel.") + key.name,
                                LimitText(ShownLimit(tolerances.panel().*key.limit, key.smallest)));
  }
  return run;
}

bool LotRecording::OpenDatabase(Failure& failure, const Options& options,
                                const LotSummary& summary) {
  options_ = options;
  if (options.target.empty()) return true;
  if (!RecordStore::Open(failure, options.target, RecordStore::Use::kWrite, &store_)) return false;
  bool found = false;
  if (options.resume &&
      !store_->FindIncompleteRun(failure, options.lot, summary.run.station.name, &run_, &found)) {
    return false;
  }
  return found || store_->StartRun(
                      failure, LotRunRecord(options.lot, summary.run, summary.tolerances), &run_);
}

bool LotRecording::OpenJournal(Failure& failure) {
  return journal_.Open(failure, options_.output, options_.resume);
}

const LotPanelRecord* LotRecording::Unchanged(const LotPanel& panel,
                                              const std::vector<FileChecksum>& inputs,
                                              const std::string& options,
                                              const std::vector<std::string>& outputs) const {
  const LotPanelRecord* earlier = journal_.Earlier(panel.name);
  if (!earlier || !earlier->result.calibrated || earlier->options != options ||
      !SameFiles(WithRole(earlier->result.files, FileRole::kInput), inputs)) {
    return nullptr;
  }
  const std::vector<FileChecksum> written = WithRole(earlier->result.files, FileRole::kOutput);
  if (written.size() != outputs.size() ||
      !SameFiles(written, ChecksumsOf(outputs, FileRole::kOutput, options_.output))) {
    return nullptr;
  }
  return earlier;
}

bool LotRecording::Record(Failure& failure, const LotPanelRecord& record, bool fresh,
                          const LotTolerances& tolerances) {
  if (fresh && !journal_.Append(failure, record, tolerances)) return false;
  return !store_ || store_->RecordPanel(failure, run_, StorePanelRecord(record, tolerances));
}

bool LotRecording::Finish(Failure& failure, const std::string& finished) {
  return !store_ || store_->FinishRun(failure, run_, finished);
}

}  // namespace lutorix
