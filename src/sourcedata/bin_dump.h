// A BIN measurement file as CSV text: 61 lines "R,G,B,x,y,Y" in the order the
// CSV measurement reader reads them (black, then the grey, red, green and
// blue ramps).
#pragma once

#include <string>

#include "core/failure.h"
#include "core/level_scale.h"

namespace lutorix {

// Finds the BIN file as ReadBinSource does (`path` itself when it contains
// ".bin", else native.bin in the folder `path`, failing that backup.bin
// beside it) and composes its measurements as LF text in `text`, the drive
// levels those of `scale`'s grid. Only the block is used, all 15 rows of each
// ramp; the file's row count, identifier, magic and checksum are not. False,
// with `text` unchanged and `failure` naming the paths tried, when no file
// opens; false, with `text` unchanged and the failure recorded, when the file
// is shorter than 769 bytes or a value of the block is not a finite number.
[[nodiscard]] bool DumpBinSourceAsCsv(Failure& failure, const LevelScale& scale,
                                      const std::string& path, std::string& text);

// Writes LF text to `path` with CR LF line ends. False (the path in
// `failure`, an earlier file untouched) when it cannot be written.
[[nodiscard]] bool WriteTextFile(Failure& failure, const std::string& path,
                                 const std::string& text);

}  // namespace lutorix
