#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lutorix {

namespace {

#ifdef _WIN32
constexpr int kBinaryFlag = O_BINARY;
#else
constexpr int kBinaryFlag = 0;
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
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = path + ".lutorix-" + std::to_string(static_cast<long>(::getpid())) + "-" +
                std::to_string(counter++) + ".tmp";
    const int fd = ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | kBinaryFlag, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool RenameOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSizeOf(const std::string& path) {
#ifdef _WIN32
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  const bool failed = low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR;
  CloseHandle(file);
  if (failed) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  if (::access(path.c_str(), R_OK) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
#endif
}

bool ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>* out) {
  out->clear();
  if (!IsRegularFile(path)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  out->resize(maxBytes);
  const std::size_t got = maxBytes ? std::fread(out->data(), 1, maxBytes, file) : 0;
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  out->resize(got);
  return !failed;
}

bool ReadWholeFile(const std::string& path, std::string* out) {
  out->clear();
  if (!IsRegularFile(path)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out->append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

bool ReplaceFile(const std::string& path, const void* data, std::size_t size) {
  if (path.empty()) return false;
  std::string tempPath;
  const int fd = CreateSibling(path, &tempPath);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
  if (::close(fd) != 0) ok = false;
  if (ok) ok = RenameOver(tempPath, path);
  if (!ok) ::remove(tempPath.c_str());
  return ok;
}

std::string ToCrLf(const std::string& lfText) {
  std::string out;
  out.reserve(lfText.size() + lfText.size() / 16);
  for (const char c : lfText) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

bool ReplaceTextFile(const std::string& path, const std::string& lfText) {
  const std::string bytes = ToCrLf(lfText);
  return ReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace lutorix
