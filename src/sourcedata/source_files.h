// Where the binary source files of a measurement are looked for. A source
// path names either a measurement file (it contains ".dat" or ".bin" for the
// DAT reader, ".bin" for the BIN reader) or a folder that holds one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "sourcedata/source_layout.h"

namespace lutorix {

// True when `path` names a file of the layout rather than a folder: a
// case-sensitive test for the layout's markers anywhere in the path, so a
// folder called "my.data" counts as a file name.
bool NamesSourceFile(const SourceLayout& layout, const std::string& path);

// The first choice: `path` itself when it names a file, else the layout's
// measurement file (LCD_B.dat, native.bin) inside the folder `path`.
std::string MeasurementPath(const SourceLayout& layout, const std::string& path);

// The fall-back beside the first choice: LCD_A.dat or backup.bin.
std::string FallbackPath(const SourceLayout& layout, const std::string& firstChoice);

// The level-correction file (LCD_C.dat, adj.bin): beside `path` when it names
// a file, inside it when it names a folder.
std::string CorrectionPath(const SourceLayout& layout, const std::string& path);

// Every file a reader of `layout` may read for `path`: the first choice, the
// fall-back and the level-correction file.
std::vector<std::string> SourceFilesRead(const SourceLayout& layout, const std::string& path);

// The first value of a measurement block that is not a finite number, named
// by where it lies ("red ramp row 3 Y", "black x"); empty when all 183 values
// are finite. A NaN or an infinity is no measurement: it comes from a damaged
// file or from one that is not a measurement file at all.
std::string FirstNonFiniteValue(const uint8_t* block);

// A measurement file that opened: its path and its first fileSize bytes, the
// rest zero when the file is shorter; `size` is the number of bytes the file
// held of them.
struct OpenedSource {
  std::string path;
  std::vector<uint8_t> bytes;
  std::size_t size = 0;
};

// False (with the failure recorded) when the file that opened is shorter
// than its layout: a truncated file would read as zero measurements.
[[nodiscard]] bool CheckWholeFile(Failure& failure, const SourceLayout& layout,
                                  const OpenedSource& opened);

// Reads the first choice, or failing that the fall-back. False when neither
// opens (a folder does not open); `tried`, when given, then names both paths.
bool OpenMeasurementFile(const SourceLayout& layout, const std::string& path, OpenedSource* opened,
                         std::string* tried);

}  // namespace lutorix
