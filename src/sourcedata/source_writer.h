// Writers of the binary source files: a DAT or BIN measurement file built
// from the measurement tables, and the level-correction file beside it.
// Every file goes through ReplaceFile, so a file that cannot be written
// leaves any earlier one untouched; the writers then return false with
// run.failure naming the path.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/run_state.h"
#include "sourcedata/source_layout.h"

namespace lutorix {

using DatImage = std::array<uint8_t, kDatFileSize>;
using BinImage = std::array<uint8_t, kBinFileSize>;

// The checksum byte of a block: (256 - (sum of the bytes mod 256)) mod 256,
// so that the bytes and the checksum add up to 0 modulo 256. 0 for len <= 0.
uint8_t NegatedByteSum(const uint8_t* data, int len);

// Raw image writers: the whole fixed-size image to `path`.
bool WriteDatImage(RunState& run, const std::string& path, const DatImage& image);
bool WriteBinImage(RunState& run, const std::string& path, const BinImage& image);
// run.measurements.levelCorrections, all 576 bytes, whatever form it was loaded from.
bool WriteLevelCorrections(RunState& run, const std::string& path);

// The measurement tables (row 0 black, then up to 15 rows per ramp; missing
// rows stay zero) as a DAT or BIN file at `path` itself, with the panel
// identifier run.measurements.panelId (its first 8 characters), or the layout's default
// "TOS5094" / "CMN1735" when it is empty. The row count field is always 15.
bool WriteDatFromMeasurements(RunState& run, std::string path);
bool WriteBinFromMeasurements(RunState& run, std::string path);

// run.measurements.levelCorrections as LCD_C.dat or adj.bin in the folder of `path` (the
// working folder when `path` has no folder part).
bool WriteLcdCBeside(RunState& run, std::string path);
bool WriteAdjBeside(RunState& run, std::string path);

}  // namespace lutorix
