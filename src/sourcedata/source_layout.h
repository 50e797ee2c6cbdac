// The binary source-data files: the measurement block they share, the DAT
// and BIN measurement layouts around it, and the level-correction files.
// All numbers are little-endian; measurements are float32.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/source_kind.h"
#include "core/values.h"

namespace lutorix {

// The measurement block: 61 xyY triples (x, y chromaticity; Y luminance in
// cd/m2), 15 rows of the red, green, blue and grey ramps, then black.
constexpr int kBlockRowsPerRamp = 15;
constexpr std::size_t kTripleSize = 12;  // three float32: x, y, Y
constexpr std::size_t kRampSize = kTripleSize * kBlockRowsPerRamp;
constexpr std::size_t kBlockBlackOffset = 4 * kRampSize;
constexpr std::size_t kSourceBlockSize = kBlockBlackOffset + kTripleSize;
static_assert(kSourceBlockSize == 732, "61 triples");

// The block keeps the ramps in PanelRamp order: red, green, blue, grey.
// Block offset of row `row` (1..15) of a ramp.
constexpr std::size_t RampRowOffset(PanelRamp ramp, int row) {
  return kRampSize * static_cast<std::size_t>(ramp) +
         kTripleSize * static_cast<std::size_t>(row - 1);
}

// The number of block rows a file's row count stands for. A count of 0 or
// below reads none; so does one above the 15 rows the block holds: no
// measurement file carries such a count, while text or other data taken for
// a measurement file does (four text characters make a count of 538976288
// or more), and must not be read as measurements.
constexpr int BlockRowsFor(int32_t rowCount) {
  return rowCount < 0 || rowCount > kBlockRowsPerRamp ? 0 : rowCount;
}

constexpr char kSourceMagic[4] = {'_', 'x', 'y', 'Y'};  // no terminator
constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kSourcePanelIdSize = 8;  // ASCII, NUL-padded, may fill the field
constexpr int32_t kWrittenRowCount = 15;

// DAT layout (LCD_B.dat, LCD_A.dat): header first, then the block.
constexpr std::size_t kDatMagic = 0;
constexpr std::size_t kDatPanelId = 4;
constexpr std::size_t kDatRowCount = 12;  // int32
constexpr std::size_t kDatChecksum = 16;  // uint32, low byte NegatedByteSum of the block
constexpr std::size_t kDatReserved = 20;  // one zero byte
constexpr std::size_t kDatBlock = 21;
constexpr std::size_t kDatFileSize = kDatBlock + kSourceBlockSize;
static_assert(kDatPanelId == kDatMagic + kMagicSize, "DAT header is packed");
static_assert(kDatRowCount == kDatPanelId + kSourcePanelIdSize, "DAT header is packed");
static_assert(kDatReserved + 1 == kDatBlock, "DAT header is packed");
static_assert(kDatFileSize == 753, "DAT file size");

// BIN layout (native.bin, backup.bin): the block first, then a trailer that is
// the DAT header with 16 reserved bytes after the magic.
constexpr std::size_t kBinBlock = 0;
constexpr std::size_t kBinMagic = 732;
constexpr std::size_t kBinReserved = 736;  // 16 zero bytes
constexpr std::size_t kBinPanelId = 752;
constexpr std::size_t kBinRowCount = 760;    // int32
constexpr std::size_t kBinChecksum = 764;    // uint32, as in the DAT layout
constexpr std::size_t kBinTrailerEnd = 768;  // one zero byte
constexpr std::size_t kBinFileSize = 769;
static_assert(kBinMagic == kBinBlock + kSourceBlockSize, "BIN trailer follows the block");
static_assert(kBinPanelId == kBinReserved + 16, "BIN trailer is packed");
static_assert(kBinRowCount == kBinPanelId + kSourcePanelIdSize, "BIN trailer is packed");
static_assert(kBinFileSize == kBinTrailerEnd + 1, "BIN file size");

// Level-correction files (LCD_C.dat, adj.bin): int16 values in the order of
// run.measurements.corrections.table, 18 rows ([white-point key][channel]) of 16 values.
// Shorter forms hold 15 values per row and/or only the rows of keys 0..2.
constexpr int kCorrectionRows = 18;
constexpr int kCorrectionRowValues = 16;
constexpr std::size_t kCorrectionFileSize = 576;        // 18 rows of 16
constexpr std::size_t kCorrection15FileSize = 540;      // 18 rows of 15
constexpr std::size_t kHalfCorrectionFileSize = 288;    // 9 rows of 16
constexpr std::size_t kHalfCorrection15FileSize = 270;  // 9 rows of 15
static_assert(kCorrectionFileSize == 2 * kCorrectionRows * kCorrectionRowValues, "int16 table");

// What tells the two measurement layouts apart, and the file names that go
// with each (core/source_kind.h).
struct SourceLayout {
  const char* kind;  // "DAT" or "BIN", for messages
  std::size_t fileSize;
  std::size_t block;
  std::size_t magic;
  std::size_t panelId;
  std::size_t rowCount;
  std::size_t checksum;
  const char* defaultPanelId;   // written when no identifier was given
  const char* measurementName;  // looked for inside a folder
  const char* fallbackName;     // looked for beside the first choice
  const char* correctionName;   // the level-correction file beside them
  // A path containing one of these names a file rather than a folder.
  const char* fileMarkers[2];
  bool acceptsHalfCorrections;  // 288- and 270-byte correction files
  bool recordsSource;           // "SourceData" goes to the registry record
};

inline constexpr SourceLayout kDatLayout{"DAT",
                                         kDatFileSize,
                                         kDatBlock,
                                         kDatMagic,
                                         kDatPanelId,
                                         kDatRowCount,
                                         kDatChecksum,
                                         "TOS5094",
                                         kDatFileNames.measurement,
                                         kDatFileNames.fallback,
                                         kDatFileNames.corrections,
                                         {".dat", ".bin"},
                                         /*acceptsHalfCorrections=*/false,
                                         /*recordsSource=*/true};

inline constexpr SourceLayout kBinLayout{"BIN",
                                         kBinFileSize,
                                         kBinBlock,
                                         kBinMagic,
                                         kBinPanelId,
                                         kBinRowCount,
                                         kBinChecksum,
                                         "CMN1735",
                                         kBinFileNames.measurement,
                                         kBinFileNames.fallback,
                                         kBinFileNames.corrections,
                                         {".bin", nullptr},
                                         /*acceptsHalfCorrections=*/true,
                                         /*recordsSource=*/false};

// The layout of a binary source kind: kBin's, else kDat's.
constexpr const SourceLayout& LayoutOf(SourceKind kind) {
  return kind == SourceKind::kBin ? kBinLayout : kDatLayout;
}

}  // namespace lutorix
