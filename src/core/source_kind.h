// The kinds of measurement source the program reads, and the names of the
// files that go with each: the readers look for them, the guards keep
// outputs off them, --info and the lot tell them by them.
#pragma once

namespace lutorix {

// A measurement CSV, a DAT or BIN source file (binary, with its
// level-correction file beside it), or CGATS measurements (.ti3, read as a
// CSV is, with the same correction file beside it).
enum class SourceKind { kCsv, kDat, kBin, kCgats };

struct SourceFileNames {
  // Looked for inside a folder, and beside it when it is not there; nullptr
  // where the measurement file is always named (CSV, CGATS).
  const char* measurement;
  const char* fallback;
  // The level-correction file beside the measurements.
  const char* corrections;
};

inline constexpr SourceFileNames kCsvFileNames{nullptr, nullptr, "lxCorrections.csv"};
inline constexpr SourceFileNames kDatFileNames{"LCD_B.dat", "LCD_A.dat", "LCD_C.dat"};
inline constexpr SourceFileNames kBinFileNames{"native.bin", "backup.bin", "adj.bin"};

constexpr const SourceFileNames& FileNamesOf(SourceKind kind) {
  return kind == SourceKind::kDat   ? kDatFileNames
         : kind == SourceKind::kBin ? kBinFileNames
                                    : kCsvFileNames;
}

}  // namespace lutorix
