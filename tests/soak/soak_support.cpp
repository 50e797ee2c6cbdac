#include "soak/soak_support.h"

#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <psapi.h>
#else
#include <malloc.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define LUTORIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUTORIX_ASAN 1
#endif
#endif

#ifdef LUTORIX_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace lutorix_test {

namespace fs = std::filesystem;

#ifdef _WIN32

int SoakRuns() { return 96; }

// A process always holds some handles: a count of 0 (Wine's answer) tells
// nothing.
long OpenFileCount() {
  DWORD count = 0;
  return GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0 ? static_cast<long>(count)
                                                                          : -1;
}

long long ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<long long>(counters.WorkingSetSize);
}

long long HeapBytesInUse() { return -1; }

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  saved_ = _dup(2);
  const int null = _open("NUL", _O_WRONLY);
  if (null >= 0) {
    _dup2(null, 2);
    _close(null);
  }
}

QuietStderr::~QuietStderr() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    _dup2(saved_, 2);
    _close(saved_);
  }
}

#else

int SoakRuns() { return 2000; }

long OpenFileCount() {
  std::error_code ec;
  long count = 0;
  for (fs::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) {
    ++count;
  }
  // The iterator's own descriptor was among them.
  return ec ? -1 : count - 1;
}

long long ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  long long size = 0, resident = 0;
  const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
  std::fclose(statm);
  return read ? resident * ::sysconf(_SC_PAGESIZE) : -1;
}

long long HeapBytesInUse() {
#if defined(LUTORIX_ASAN)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#else
  return -1;
#endif
}

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  saved_ = ::dup(2);
  std::FILE* null = std::fopen("/dev/null", "w");
  if (null) {
    ::dup2(::fileno(null), 2);
    std::fclose(null);
  }
}

QuietStderr::~QuietStderr() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    ::dup2(saved_, 2);
    ::close(saved_);
  }
}

#endif

bool ResidentMemoryGrowsByDesign() {
#ifdef LUTORIX_ASAN
  return true;
#else
  return false;
#endif
}

}  // namespace lutorix_test
