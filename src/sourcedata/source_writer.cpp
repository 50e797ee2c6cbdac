#include "sourcedata/source_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

// Measurements are kept as float32 in the files; the narrowing is the only
// rounding a write-and-read-back cycle introduces.
void StoreTriple(uint8_t* block, std::size_t offset, const std::vector<double>& table, int row) {
  const std::size_t first = 3 * static_cast<std::size_t>(row);
  if (table.size() < first + 3) return;  // a missing row stays zero
  for (std::size_t i = 0; i < 3; ++i) {
    StoreLEFloat32(block + offset + 4 * i, static_cast<float>(table[first + i]));
  }
}

void StoreBlock(const Measurements& measurements, uint8_t* block) {
  StoreTriple(block, kBlockBlackOffset, measurements.measWhite, 0);
  const int whiteRows = static_cast<int>(measurements.measWhite.size() / 3) - 1;
  const int rows = std::min(whiteRows, kBlockRowsPerRamp);
  for (int k = 1; k <= rows; ++k) {
    StoreTriple(block, RampRowOffset(kRampGrey, k), measurements.measWhite, k);
    StoreTriple(block, RampRowOffset(kRampRed, k), measurements.measRed, k);
    StoreTriple(block, RampRowOffset(kRampGreen, k), measurements.measGreen, k);
    StoreTriple(block, RampRowOffset(kRampBlue, k), measurements.measBlue, k);
  }
}

// Fills a zero-filled image of the layout's size.
void BuildSourceImage(const Measurements& measurements, const SourceLayout& layout,
                      uint8_t* image) {
  uint8_t* block = image + layout.block;
  StoreBlock(measurements, block);
  std::memcpy(image + layout.magic, kSourceMagic, kMagicSize);
  const std::string id =
      measurements.panelId.empty() ? layout.defaultPanelId : measurements.panelId;
  // An identifier of 8 or more characters fills the field with no terminator.
  std::memcpy(image + layout.panelId, id.data(), std::min(id.size(), kSourcePanelIdSize));
  StoreLEInt32(image + layout.rowCount, kWrittenRowCount);
  StoreLE32(image + layout.checksum, NegatedByteSum(block, static_cast<int>(kSourceBlockSize)));
}

[[nodiscard]] bool WriteImage(Failure& failure, const std::string& path, const uint8_t* image,
                              std::size_t size, const char* what) {
  const FileResult written = ReplaceFile(path, image, size);
  return written ? true : failure.Set(written.With(what), path);
}

}  // namespace

uint8_t NegatedByteSum(const uint8_t* data, int len) {
  unsigned sum = 0;
  for (int i = 0; i < len; ++i) sum += data[i];
  return static_cast<uint8_t>((256 - sum % 256) % 256);
}

bool WriteDatImage(Failure& failure, const std::string& path, const DatImage& image) {
  return WriteImage(failure, path, image.data(), image.size(), "cannot write DAT measurement file");
}

bool WriteBinImage(Failure& failure, const std::string& path, const BinImage& image) {
  return WriteImage(failure, path, image.data(), image.size(), "cannot write BIN measurement file");
}

bool WriteLevelCorrections(Failure& failure, const Measurements& measurements,
                           const std::string& path) {
  uint8_t bytes[kCorrectionFileSize];
  uint8_t* p = bytes;
  for (const auto& key : measurements.corrections.table) {
    for (const auto& row : key) {
      for (const int16_t value : row) {
        StoreLEInt16(p, value);
        p += 2;
      }
    }
  }
  return WriteImage(failure, path, bytes, sizeof bytes, "cannot write level-correction file");
}

bool WriteDatFromMeasurements(Failure& failure, const Measurements& measurements,
                              std::string path) {
  DatImage image{};
  BuildSourceImage(measurements, kDatLayout, image.data());
  return WriteDatImage(failure, path, image);
}

bool WriteBinFromMeasurements(Failure& failure, const Measurements& measurements,
                              std::string path) {
  BinImage image{};
  BuildSourceImage(measurements, kBinLayout, image.data());
  return WriteBinImage(failure, path, image);
}

bool WriteLcdCBeside(Failure& failure, const Measurements& measurements, std::string path) {
  return WriteLevelCorrections(failure, measurements,
                               CompanionPath(path, kDatLayout.correctionName));
}

bool WriteAdjBeside(Failure& failure, const Measurements& measurements, std::string path) {
  return WriteLevelCorrections(failure, measurements,
                               CompanionPath(path, kBinLayout.correctionName));
}

}  // namespace lutorix
