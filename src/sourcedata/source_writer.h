// Writers of the binary source files: a DAT or BIN measurement file built
// from the measurement tables, and the level-correction file beside it.
// Every file goes through ReplaceFile, so a file that cannot be written
// leaves any earlier one untouched; the writers then return false with
// `failure` naming the path.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/failure.h"
#include "core/measurements.h"
#include "sourcedata/source_layout.h"

namespace lutorix {

using DatImage = std::array<uint8_t, kDatFileSize>;
using BinImage = std::array<uint8_t, kBinFileSize>;

// The checksum byte of a block: (256 - (sum of the bytes mod 256)) mod 256,
// so that the bytes and the checksum add up to 0 modulo 256. 0 for len <= 0.
uint8_t NegatedByteSum(const uint8_t* data, int len);

// Raw image writers: the whole fixed-size image to `path`.
[[nodiscard]] bool WriteDatImage(Failure& failure, const std::string& path, const DatImage& image);
[[nodiscard]] bool WriteBinImage(Failure& failure, const std::string& path, const BinImage& image);
// measurements.corrections.table, all 576 bytes, whatever form it was loaded from.
[[nodiscard]] bool WriteLevelCorrections(Failure& failure, const Measurements& measurements,
                                         const std::string& path);

// The measurement tables (row 0 black, then up to 15 rows per ramp; missing
// rows stay zero) as a DAT or BIN file at `path` itself, with the panel
// identifier measurements.panelId (its first 8 characters), or the layout's
// default "TOS5094" / "CMN1735" when it is empty. The row count field is
// always 15.
[[nodiscard]] bool WriteDatFromMeasurements(Failure& failure, const Measurements& measurements,
                                            std::string path);
[[nodiscard]] bool WriteBinFromMeasurements(Failure& failure, const Measurements& measurements,
                                            std::string path);

// measurements.corrections.table as LCD_C.dat or adj.bin in the folder of
// `path` (the working folder when `path` has no folder part).
[[nodiscard]] bool WriteLcdCBeside(Failure& failure, const Measurements& measurements,
                                   std::string path);
[[nodiscard]] bool WriteAdjBeside(Failure& failure, const Measurements& measurements,
                                  std::string path);

}  // namespace lutorix
