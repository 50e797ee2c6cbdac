// What the soak test needs of the platform: the number of runs it can
// afford, and what it watches of its own process (open files and memory,
// each -1 where the platform does not tell).
#pragma once

namespace lutorix_test {

// 2,000 runs; under Windows 96 (six cycles): there -r reads gm_1.ini back
// through the system's profile functions, which go to the file again for
// each of its 6,000 keys (some 4 s a run under Wine).
int SoakRuns();

// Open file descriptors (/proc/self/fd), or open handles on Windows.
long OpenFileCount();

// Resident memory in bytes.
long long ResidentBytes();

// Heap bytes in use, from the allocator's own statistics (also under the
// address sanitizer, whose quarantine makes resident memory grow by design).
long long HeapBytesInUse();

// True when the address sanitizer keeps freed memory back (its quarantine):
// resident memory then says nothing about leaks.
bool ResidentMemoryGrowsByDesign();

// While an object lives, the process's standard error goes to the null
// device (the runs that fail on purpose print their message there).
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace lutorix_test
