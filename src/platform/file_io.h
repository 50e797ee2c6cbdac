// Whole-file reads and writes. Every output goes through ReplaceFile: the
// bytes are written to a new file beside the target and renamed over it only
// once complete, so a failed write never leaves a truncated or half-written
// file where a good one stood.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace lutorix {

// How a read or write went: on failure the system's reason, when it gave one.
struct [[nodiscard]] FileResult {
  bool ok = true;
  std::string reason;
  explicit operator bool() const { return ok; }
  // `what` followed by the reason in brackets ("cannot write CT.dat (No such
  // file or directory)"); `what` alone when there is no reason.
  std::string With(const std::string& what) const;
};

// True when the path names an existing file or folder (a status query only).
bool PathExists(const std::string& path);

// True when the path names an existing regular file.
bool IsRegularFile(const std::string& path);

// The size in bytes of the regular file at `path`, taken without reading it;
// -1 when there is no such file or it cannot be opened for reading, with the
// reason in `result` when one is given.
int64_t FileSizeOf(const std::string& path, FileResult* result = nullptr);

// The time the regular file at `path` was last written; false when there is
// no such file.
bool FileModifiedTime(const std::string& path, std::time_t* time);

// Reads at most `maxBytes` bytes of the regular file at `path` into `out`
// (replacing its content). False when the file cannot be opened or read.
FileResult ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>* out);

// Reads the regular file at `path` from its start in pieces of at most 64
// KiB, handing each to `take` in order until `take` returns false or the
// file ends: a reader that stops early reads no further. False when the file
// cannot be opened or read.
FileResult ReadFileInPieces(const std::string& path,
                            const std::function<bool(const char* data, std::size_t size)>& take);

// Reads the whole regular file at `path` into `out`. False when it cannot be
// opened or read.
FileResult ReadWholeFile(const std::string& path, std::string* out);

// Replaces the file at `path` with `size` bytes from `data`: written beside the
// target under a temporary name, then renamed into place. False (and the
// target untouched) when the file cannot be created, written or renamed, or
// when the target is a file without write permission (read-only on Windows),
// which `cp` would not overwrite either ("Permission denied").
FileResult ReplaceFile(const std::string& path, const void* data, std::size_t size);

// Appends `line` and a CR LF to the file at `path`, made when there is none:
// a log that grows as a run goes (a killed run may leave its last line cut
// short). False, with the reason, when it cannot be written.
FileResult AppendTextLine(const std::string& path, const std::string& line);

// Removes the file at `path`. True when no file is there afterwards (also
// when there was none); false, with the reason, when it cannot be removed or
// `path` is a folder.
FileResult RemoveFileIfPresent(const std::string& path);

// A file written complete beside its target, waiting to be renamed over it.
struct StagedFile {
  std::string temp;
  std::string target;
};

// Files replaced as one. While a WriteTogether lives, ReplaceFile and
// ReplaceTextFile write each file complete beside its target and leave the
// target as it is; Commit then renames them into place in the order they
// were written. When one cannot be written (its writer returns false) or
// Commit cannot put one in place, no target changes: one already renamed
// gets its earlier bytes back, or goes when there was none. Files not
// committed are removed when the object ends. One at a time on a thread.
class WriteTogether {
 public:
  WriteTogether();
  ~WriteTogether();
  WriteTogether(const WriteTogether&) = delete;
  WriteTogether& operator=(const WriteTogether&) = delete;
  // False, with the target that could not be put in place in `failed`.
  FileResult Commit(std::string* failed);

 private:
  std::vector<StagedFile> staged_;
};

// Makes a write past the process's file-size limit (RLIMIT_FSIZE on POSIX)
// fail with an error instead of ending the process, so that ReplaceFile can
// remove its temporary file and report the failure. Called once at start-up.
void ReportFileSizeLimitAsWriteError();

// Text composed with LF line ends, as it goes to disk: every LF becomes CR LF.
std::string ToCrLf(const std::string& lfText);

// ReplaceFile with the CR LF form of `lfText`.
FileResult ReplaceTextFile(const std::string& path, const std::string& lfText);

// Removes from `folder` the temporary files a write of one of `names` left
// when the process was stopped before it could rename or remove them
// ("CT.dat.lutorix-<process>-<number>.tmp"); nothing else.
void RemoveLeftOverTemporaries(const std::string& folder, const std::vector<std::string>& names);

}  // namespace lutorix
