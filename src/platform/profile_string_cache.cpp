#include "platform/profile_string_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <mutex>

namespace lutorix {
namespace profile {

namespace {

// What the file system says about a file; equal stamps are taken to mean an
// unchanged file unless the file changed too recently to tell (see IsRacy).
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified = 0;  // nanoseconds since the epoch
  int64_t changed = 0;   // status change, nanoseconds since the epoch

  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified && changed == other.changed;
  }
};

int64_t Nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + static_cast<int64_t>(t.tv_nsec);
}

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = Nanoseconds(st.st_mtim);
  stamp.changed = Nanoseconds(st.st_ctim);
  return stamp;
}

int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// A file whose last change lies within one timestamp tick of the moment it was
// read could be rewritten later in that same tick, with the same size and the
// same times. Such a stamp proves nothing, and the content itself is compared.
// Time stamps with nanoseconds advance at least every 10 ms on local file
// systems; whole-second stamps (and two-second ones on FAT) need a wider
// margin.
bool IsRacy(const FileStamp& stamp, int64_t readAt) {
  const bool wholeSeconds = stamp.modified % 1000000000 == 0 && stamp.changed % 1000000000 == 0;
  const int64_t margin = wholeSeconds ? 3000000000 : 50000000;
  const int64_t latest = stamp.modified > stamp.changed ? stamp.modified : stamp.changed;
  return latest >= readAt - margin;
}

struct KeptFile {
  std::string path;
  FileStamp stamp;
  bool racy = true;
  std::shared_ptr<const std::string> bytes;  // the document keeps them too
  std::shared_ptr<const IniFileContent> document;
};

std::mutex g_mutex;
std::unique_ptr<KeptFile> g_kept;
// The file this thread holds, and its document once read.
struct HeldFile {
  std::string path;
  std::shared_ptr<const IniFileContent> document;
};
thread_local HeldFile t_held;

const std::shared_ptr<const IniFileContent>& EmptyDocument() {
  static const auto empty = std::make_shared<const IniFileContent>();
  return empty;
}

// Reads the whole file with the stamp it had while it was read. False when it
// cannot be opened or read; `stable` false when it changed during the read.
bool ReadWithStamp(const std::string& path, std::string* bytes, FileStamp* stamp, bool* stable) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat before;
  struct stat after;
  bool ok = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  // Read straight into a buffer of the file's size (and one byte more, to see
  // a file that grew), grown only if the file grows while it is read.
  bytes->assign(ok ? static_cast<std::size_t>(before.st_size) + 1 : 0, '\0');
  std::size_t length = 0;
  while (ok) {
    if (length == bytes->size()) bytes->resize(2 * length + 1);
    const ssize_t got = ::read(fd, &(*bytes)[length], bytes->size() - length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    length += static_cast<std::size_t>(got);
  }
  bytes->resize(length);
  ok = ok && ::fstat(fd, &after) == 0;
  ::close(fd);
  if (!ok) return false;
  *stamp = StampOf(after);
  *stable = StampOf(before) == *stamp;
  return true;
}

}  // namespace

LoadedIniFile LoadIniFile(std::string_view pathView, bool useHeld) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const bool held = !t_held.path.empty() && t_held.path == pathView;
  if (useHeld && held && t_held.document) return {IniFileState::kRead, t_held.document};
  LoadedIniFile loaded{IniFileState::kMissing, EmptyDocument()};
  // The kept path's own characters serve as the stat argument when they
  // match, so a repeated call allocates nothing.
  const bool samePath = g_kept && g_kept->path == pathView;
  const std::string ownPath = samePath ? std::string() : std::string(pathView);
  const std::string& path = samePath ? g_kept->path : ownPath;
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    if (!path.empty() && errno != ENOENT && errno != ENOTDIR) {
      loaded.state = IniFileState::kUnreadable;
    }
    return loaded;
  }
  loaded.state = IniFileState::kUnreadable;
  if (!S_ISREG(st.st_mode)) return loaded;
  const bool sameStamp = samePath && g_kept->stamp == StampOf(st);
  if (!sameStamp || g_kept->racy) {
    const int64_t readAt = Now();
    std::string bytes;
    FileStamp stamp;
    bool stable = false;
    if (!ReadWithStamp(path, &bytes, &stamp, &stable)) return loaded;
    if (sameStamp && bytes == *g_kept->bytes) {
      // The same content again: keep the parsed form, and trust the stamp
      // once the change is old enough.
      g_kept->stamp = stamp;
      g_kept->racy = !stable || IsRacy(stamp, readAt);
    } else {
      auto kept = std::make_unique<KeptFile>();
      kept->path = path;
      kept->stamp = stamp;
      kept->racy = !stable || IsRacy(stamp, readAt);
      kept->bytes = std::make_shared<const std::string>(std::move(bytes));
      kept->document = std::make_shared<const IniFileContent>(IniFileContent::Parse(kept->bytes));
      g_kept = std::move(kept);
    }
  }
  loaded.state = IniFileState::kRead;
  loaded.document = g_kept->document;
  if (held) t_held.document = loaded.document;
  return loaded;
}

void ForgetIniFile() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_kept.reset();
  t_held.document.reset();
}

std::string HoldIniFilePath(const std::string& path) {
  std::string previous = std::move(t_held.path);
  t_held = HeldFile{path, nullptr};
  return previous;
}

}  // namespace profile
}  // namespace lutorix
