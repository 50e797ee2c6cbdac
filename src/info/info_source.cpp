// --info on the binary measurement files (DAT and BIN layouts) and the
// binary level-correction files.
#include <algorithm>
#include <cstring>

#include "info/info_parts.h"
#include "platform/byte_order.h"
#include "sourcedata/source_layout.h"
#include "sourcedata/source_writer.h"

namespace lutorix {

namespace {

std::vector<std::string> SizeProblems(std::size_t size, std::size_t expected) {
  if (size == expected) return {};
  return {std::to_string(size) + " bytes, expected " + std::to_string(expected)};
}

MeasurementRow Triple(const uint8_t* block, std::size_t offset) {
  return {LoadLEFloat32(block + offset), LoadLEFloat32(block + offset + 4),
          LoadLEFloat32(block + offset + 8)};
}

InfoMeasurements BlockMeasurements(const uint8_t* block) {
  InfoMeasurements m;
  const MeasurementRow black = Triple(block, kBlockBlackOffset);
  m.grey[0] = m.red[0] = m.green[0] = m.blue[0] = black;
  for (int k = 1; k <= kBlockRowsPerRamp; ++k) {
    m.red[k] = Triple(block, RampRowOffset(kRampRed, k));
    m.green[k] = Triple(block, RampRowOffset(kRampGreen, k));
    m.blue[k] = Triple(block, RampRowOffset(kRampBlue, k));
    m.grey[k] = Triple(block, RampRowOffset(kRampGrey, k));
  }
  return m;
}

void CheckIdentifier(const std::string& id, InfoReport* report) {
  std::vector<std::string> problems;
  if (id.empty()) problems.push_back("no panel identifier");
  if (!std::all_of(id.begin(), id.end(), [](char ch) { return ch > 0x20 && ch < 0x7F; })) {
    problems.push_back("identifier holds characters other than letters, digits and signs");
  }
  report->Check("identifier", problems);
}

}  // namespace

void InspectSourceFile(const std::string& bytes, bool bin, InfoReport* report) {
  const SourceLayout& layout = bin ? kBinLayout : kDatLayout;
  // Read as the program reads it: missing bytes are zero, extra ones unread.
  std::vector<uint8_t> file(layout.fileSize, 0);
  std::memcpy(file.data(), bytes.data(), std::min(bytes.size(), layout.fileSize));
  const uint8_t* block = file.data() + layout.block;
  const auto* idField = reinterpret_cast<const char*>(file.data() + layout.panelId);
  const std::string id(idField, std::find(idField, idField + kSourcePanelIdSize, '\0'));
  const int32_t rows = LoadLEInt32(file.data() + layout.rowCount);
  const uint32_t checksum = LoadLE32(file.data() + layout.checksum);
  const uint8_t expected = NegatedByteSum(block, static_cast<int>(kSourceBlockSize));

  report->doc()["identifier"] = id;
  report->doc()["row_count"] = rows;
  report->doc()["checksum"] = {{"stored", checksum}, {"computed", expected}};
  report->Check("size", SizeProblems(bytes.size(), layout.fileSize));
  std::vector<std::string> magic;
  if (std::memcmp(file.data() + layout.magic, kSourceMagic, kMagicSize) != 0) {
    magic.push_back("no \"_xyY\" at byte " + std::to_string(layout.magic));
  }
  report->Check("magic", magic);
  CheckIdentifier(id, report);
  std::vector<std::string> rowProblems;
  if (rows != kWrittenRowCount) {
    rowProblems.push_back(
        "row count " + std::to_string(rows) + ", expected 15" +
        (rows < kWrittenRowCount ? ": the program reads no complete measurement" : ""));
  }
  report->Check("row count", rowProblems);
  std::vector<std::string> sum;
  if (checksum != expected) {
    sum.push_back("stored " + std::to_string(checksum) + ", the block gives " +
                  std::to_string(expected));
  }
  report->Check("checksum", sum);
  // Reserved bytes: one after the DAT header; BIN: 16 after the magic and
  // the last byte.
  bool reservedZero = bin ? std::all_of(file.begin() + kBinReserved, file.begin() + kBinPanelId,
                                        [](uint8_t b) { return b == 0; }) &&
                                file[kBinTrailerEnd] == 0
                          : file[kDatReserved] == 0;
  report->Check("reserved bytes", reservedZero
                                      ? std::vector<std::string>{}
                                      : std::vector<std::string>{"reserved bytes are not zero"});
  DescribeMeasurements(BlockMeasurements(block), RowNames::kLevels, report);
}

void InspectCorrectionTable(const std::string& bytes, InfoReport* report) {
  const std::size_t size = bytes.size();
  const bool full = size == kCorrectionFileSize || size == kCorrection15FileSize;
  const bool half = size == kHalfCorrectionFileSize || size == kHalfCorrection15FileSize;
  std::vector<std::string> sizeProblems;
  if (!full && !half) {
    sizeProblems.push_back(std::to_string(size) +
                           " bytes; the readers take 576 or 540 (and 288 or 270 as adj.bin) and "
                           "refuse any other size");
  }
  report->Check("size", sizeProblems);
  const int rows = half ? kCorrectionRows / 2 : kCorrectionRows;
  const int perRow = size == kCorrection15FileSize || size == kHalfCorrection15FileSize ? 15 : 16;
  report->doc()["values_per_row"] = perRow;
  Json table = Json::array();
  const char* channels[3] = {"red", "green", "blue"};
  std::vector<std::string> range;
  for (int r = 0; r < rows && (full || half); ++r) {
    Json values = Json::array();
    for (int v = 0; v < perRow; ++v) {
      const int16_t value =
          LoadLEInt16(reinterpret_cast<const uint8_t*>(bytes.data()) + 2 * (r * perRow + v));
      values.push_back(value);
      // Thousandths: beyond +-1000 a knot would be pushed below zero or doubled.
      if (value < -1000 || value > 1000) {
        range.push_back("row " + std::to_string(r) + " value " + std::to_string(v) + " is " +
                        std::to_string(value));
      }
    }
    table.push_back({{"white_point_key", r / 3}, {"channel", channels[r % 3]}, {"values", values}});
  }
  report->doc()["corrections"] = table;
  report->Check("value range", range);
}

}  // namespace lutorix
