#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/system_error.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// <windows.h> maps ReplaceFile to the system's ReplaceFileA; ours is meant.
#undef ReplaceFile
#else
#include <unistd.h>
#endif

namespace lutorix {

namespace {

FileResult Failed(std::string reason) { return FileResult{false, std::move(reason)}; }

FileResult FailedWithErrno(int error) { return Failed(std::strerror(error)); }

#ifdef _WIN32
FileResult FailedWithLastError() { return Failed(LastSystemErrorText()); }
#endif

// The failure of a path that is there but no regular file.
FileResult NotRegular(const struct stat& st) {
  return Failed(S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file");
}

// Opens an existing regular file for reading, or gives in `result` why not.
std::FILE* OpenForReading(const std::string& path, FileResult* result) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *result = FailedWithErrno(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    *result = NotRegular(st);
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) *result = FailedWithErrno(errno);
  return file;
}

#ifdef _WIN32
constexpr int kBinaryFlag = O_BINARY;
long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }
#else
constexpr int kBinaryFlag = 0;
long ProcessId() { return static_cast<long>(::getpid()); }
#endif

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const auto written = ::write(fd, data, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Creates a new file next to `path` that no other file has claimed; returns
// its descriptor and name, or -1.
int CreateSibling(const std::string& path, std::string* tempPath) {
  // Shared by every thread that writes; each name is claimed once.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath =
        path + ".lutorix-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++) + ".tmp";
    const int fd = ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | kBinaryFlag, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// A replaced file keeps the permission bits it had (the new file is made
// with the default ones).
void KeepPermissionsOf(const std::string& path, int fd) {
#ifdef _WIN32
  (void)path;
  (void)fd;
#else
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    (void)::fchmod(fd, st.st_mode & 07777);
  }
#endif
}

// True when `path` is a file this process may not write to, as `cp` would
// find it: no write permission for it on POSIX (root has it always), the
// read-only attribute on Windows. A replacement is renamed over its target,
// which the folder's permission alone would allow; such a file is left as it
// is: the result fails with the reason.
FileResult RefusesWrites(const std::string& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      !(attributes & FILE_ATTRIBUTE_READONLY)) {
    return {};
  }
  return FailedWithErrno(EACCES);
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return {};
  return FailedWithErrno(errno);
#endif
}

FileResult RenameOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return {};
  return FailedWithLastError();
#else
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  return FailedWithErrno(errno);
#endif
}

}  // namespace

std::string FileResult::With(const std::string& what) const {
  return reason.empty() ? what : what + " (" + reason + ")";
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSizeOf(const std::string& path, FileResult* result) {
  FileResult own;
  if (!result) result = &own;
  *result = {};
#ifdef _WIN32
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *result = FailedWithLastError();
    return -1;
  }
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  const bool failed = low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR;
  if (failed) *result = FailedWithLastError();
  CloseHandle(file);
  if (failed) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *result = FailedWithErrno(errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    *result = NotRegular(st);
    return -1;
  }
  if (::access(path.c_str(), R_OK) != 0) {
    *result = FailedWithErrno(errno);
    return -1;
  }
  return static_cast<int64_t>(st.st_size);
#endif
}

bool FileModifiedTime(const std::string& path, std::time_t* time) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *time = st.st_mtime;
  return true;
}

// The bytes are gathered as they arrive, so that a generous limit (1 MiB for a
// measurement file of 2 kB) costs nothing: every page a run touches costs time.
FileResult ReadFilePrefix(const std::string& path, std::size_t maxBytes,
                          std::vector<uint8_t>* out) {
  out->clear();
  FileResult result;
  std::FILE* file = OpenForReading(path, &result);
  if (!file) return result;
  uint8_t chunk[16384];
  while (out->size() < maxBytes) {
    const std::size_t want = std::min(sizeof chunk, maxBytes - out->size());
    const std::size_t got = std::fread(chunk, 1, want, file);
    out->insert(out->end(), chunk, chunk + got);
    if (got < want) {
      if (std::ferror(file) != 0) result = FailedWithErrno(errno);
      break;
    }
  }
  std::fclose(file);
  return result;
}

FileResult ReadFileInPieces(const std::string& path,
                            const std::function<bool(const char* data, std::size_t size)>& take) {
  FileResult result;
  std::FILE* file = OpenForReading(path, &result);
  if (!file) return result;
  std::vector<char> buffer(64 * 1024);
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    if (!take(buffer.data(), got)) break;
  }
  if (std::ferror(file) != 0) result = FailedWithErrno(errno);
  std::fclose(file);
  return result;
}

FileResult ReadWholeFile(const std::string& path, std::string* out) {
  out->clear();
  FileResult result;
  std::FILE* file = OpenForReading(path, &result);
  if (!file) return result;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out->append(buffer, got);
  if (std::ferror(file) != 0) result = FailedWithErrno(errno);
  std::fclose(file);
  return result;
}

namespace {

// The files of the WriteTogether in force on this thread; null when there is
// none. Each thread stages its own files, so runs on several threads do not
// see each other's.
thread_local std::vector<StagedFile>* g_staged = nullptr;

// Writes the new content through `write(fd)` into a new file beside `path`;
// its name in `tempPath`. False (and no file left) when it cannot be written.
template <typename Write>
FileResult WriteBeside(const std::string& path, Write write, std::string* tempPath) {
  if (path.empty()) return Failed("");
  if (FileResult refused = RefusesWrites(path); !refused) return refused;
  const int fd = CreateSibling(path, tempPath);
  if (fd < 0) return FailedWithErrno(errno);
  KeepPermissionsOf(path, fd);
  errno = 0;
  FileResult result;
  if (!write(fd)) result = FailedWithErrno(errno != 0 ? errno : EIO);
  if (::close(fd) != 0 && result) result = FailedWithErrno(errno);
  if (!result) ::remove(tempPath->c_str());
  return result;
}

// Writes the new content beside `path`, then renames it over `path`; the
// target is untouched unless all went well. Within a WriteTogether the
// rename waits for its Commit.
template <typename Write>
FileResult ReplaceFileWith(const std::string& path, Write write) {
  std::string tempPath;
  if (FileResult written = WriteBeside(path, write, &tempPath); !written) return written;
  if (g_staged != nullptr) {
    g_staged->push_back({tempPath, path});
    return {};
  }
  FileResult renamed = RenameOver(tempPath, path);
  if (!renamed) ::remove(tempPath.c_str());
  return renamed;
}

// Writes to a descriptor through a fixed buffer.
class BufferedWriter {
 public:
  explicit BufferedWriter(int fd) : fd_(fd) {}
  bool Put(const char* data, std::size_t size) {
    while (size > 0) {
      if (used_ == sizeof buffer_ && !Flush()) return false;
      const std::size_t n = std::min(size, sizeof buffer_ - used_);
      std::memcpy(buffer_ + used_, data, n);
      used_ += n;
      data += n;
      size -= n;
    }
    return true;
  }
  bool Flush() {
    const bool ok = WriteAll(fd_, buffer_, used_);
    used_ = 0;
    return ok;
  }

 private:
  int fd_;
  std::size_t used_ = 0;
  uint8_t buffer_[16384];
};

// LF text written with CR LF line ends, converted on the way out, so that a
// large text is never held twice.
bool WriteCrLf(int fd, const std::string& lfText) {
  BufferedWriter out(fd);
  std::size_t begin = 0;
  for (std::size_t lf; (lf = lfText.find('\n', begin)) != std::string::npos; begin = lf + 1) {
    if (!out.Put(lfText.data() + begin, lf - begin) || !out.Put("\r\n", 2)) return false;
  }
  return out.Put(lfText.data() + begin, lfText.size() - begin) && out.Flush();
}

}  // namespace

WriteTogether::WriteTogether() { g_staged = &staged_; }

WriteTogether::~WriteTogether() {
  for (const StagedFile& file : staged_) ::remove(file.temp.c_str());
  g_staged = nullptr;
}

// Every target is checked and every earlier target's bytes kept before the
// first rename, so that a failure at any rename can be undone.
FileResult WriteTogether::Commit(std::string* failed) {
  g_staged = nullptr;
  std::vector<StagedFile> files;
  files.swap(staged_);
  const auto removeTemps = [&files](std::size_t from) {
    for (std::size_t i = from; i < files.size(); ++i) ::remove(files[i].temp.c_str());
  };
  for (const StagedFile& file : files) {
    if (IsFolder(file.target)) {
      *failed = file.target;
      removeTemps(0);
      return Failed("it is a folder");
    }
  }
  // The last target is never put back: nothing is renamed after it.
  std::vector<std::pair<bool, std::string>> earlier(files.size());
  for (std::size_t i = 0; i + 1 < files.size(); ++i) {
    if (!PathExists(files[i].target)) continue;
    earlier[i].first = true;
    if (FileResult read = ReadWholeFile(files[i].target, &earlier[i].second); !read) {
      *failed = files[i].target;
      removeTemps(0);
      return read;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    FileResult renamed = RenameOver(files[i].temp, files[i].target);
    if (renamed) continue;
    *failed = files[i].target;
    removeTemps(i);
    for (std::size_t j = 0; j < i; ++j) {
      const std::string& bytes = earlier[j].second;
      if (!earlier[j].first) {
        ::remove(files[j].target.c_str());
      } else {
        (void)ReplaceFile(files[j].target, bytes.data(), bytes.size());
      }
    }
    return renamed;
  }
  return {};
}

FileResult ReplaceFile(const std::string& path, const void* data, std::size_t size) {
  return ReplaceFileWith(
      path, [&](int fd) { return WriteAll(fd, static_cast<const uint8_t*>(data), size); });
}

void ReportFileSizeLimitAsWriteError() {
#ifndef _WIN32
  // By default the signal ends the process mid-write; ignored, the write
  // fails with EFBIG.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Line by line rather than byte by byte: a gm_1.ini has some 6,000 lines.
std::string ToCrLf(const std::string& lfText) {
  std::string out;
  out.reserve(lfText.size() + lfText.size() / 16);
  std::size_t begin = 0;
  while (begin < lfText.size()) {
    const std::size_t lf = lfText.find('\n', begin);
    if (lf == std::string::npos) {
      out.append(lfText, begin, std::string::npos);
      break;
    }
    out.append(lfText, begin, lf - begin);
    out.append("\r\n", 2);
    begin = lf + 1;
  }
  return out;
}

FileResult ReplaceTextFile(const std::string& path, const std::string& lfText) {
  return ReplaceFileWith(path, [&](int fd) { return WriteCrLf(fd, lfText); });
}

FileResult AppendTextLine(const std::string& path, const std::string& line) {
  if (IsFolder(path)) return Failed("it is a folder");
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return FailedWithErrno(errno);
  const std::string text = line + "\r\n";
  FileResult result;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
    result = FailedWithErrno(errno);
  }
  if (std::fclose(file) != 0 && result) result = FailedWithErrno(errno);
  return result;
}

FileResult RemoveFileIfPresent(const std::string& path) {
  // remove() takes an empty folder as well.
  if (IsFolder(path)) return Failed("it is a folder");
  if (::remove(path.c_str()) == 0 || errno == ENOENT) return {};
  return FailedWithErrno(errno);
}

void RemoveLeftOverTemporaries(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<FolderEntry> entries;
  std::string reason;
  if (!ListFolder(folder, &entries, &reason)) return;
  for (const FolderEntry& entry : entries) {
    for (const std::string& name : names) {
      const std::string prefix = name + ".lutorix-";
      const std::string& e = entry.name;
      if (entry.folder || e.size() <= prefix.size() + 4 || e.compare(0, prefix.size(), prefix) != 0 ||
          e.compare(e.size() - 4, 4, ".tmp") != 0) {
        continue;
      }
      const std::string middle = e.substr(prefix.size(), e.size() - prefix.size() - 4);
      const std::size_t dash = middle.find('-');
      const bool numbers = dash != std::string::npos && dash > 0 && dash + 1 < middle.size() &&
                           middle.find_first_not_of("0123456789-") == std::string::npos &&
                           middle.find('-', dash + 1) == std::string::npos;
      if (numbers) ::remove(JoinPath(folder, e).c_str());
    }
  }
}

}  // namespace lutorix
