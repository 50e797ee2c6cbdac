#include "sourcedata/bin_dump.h"

#include <cstdio>

#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "sourcedata/source_files.h"
#include "sourcedata/source_layout.h"

namespace lutorix {

namespace {

// One line: three drive levels and a stored triple, widened to double.
// 300 bytes hold any float32 in "%7.4f" three times over.
std::string FormatLine(int r, int g, int b, const uint8_t* triple) {
  char line[300];
  std::snprintf(line, sizeof line, "%d,%d,%d,%7.4f,%7.4f,%7.4f\n", r, g, b,
                static_cast<double>(LoadLEFloat32(triple)),
                static_cast<double>(LoadLEFloat32(triple + 4)),
                static_cast<double>(LoadLEFloat32(triple + 8)));
  return line;
}

std::string ComposeCsv(const LevelScale& scale, const uint8_t* block) {
  auto level = [&scale](int k) { return static_cast<int>(scale.grid[k]); };  // toward zero
  const int rows = kBlockRowsPerRamp;
  std::string text = FormatLine(level(0), level(0), level(0), block + kBlockBlackOffset);
  for (int k = 1; k <= rows; ++k) {
    text += FormatLine(level(k), level(k), level(k), block + RampRowOffset(kRampGrey, k));
  }
  for (int k = 1; k <= rows; ++k) {
    text += FormatLine(level(k), 0, 0, block + RampRowOffset(kRampRed, k));
  }
  for (int k = 1; k <= rows; ++k) {
    text += FormatLine(0, level(k), 0, block + RampRowOffset(kRampGreen, k));
  }
  for (int k = 1; k <= rows; ++k) {
    text += FormatLine(0, 0, level(k), block + RampRowOffset(kRampBlue, k));
  }
  return text;
}

}  // namespace

bool DumpBinSourceAsCsv(Failure& failure, const LevelScale& scale, const std::string& path,
                        std::string& text) {
  OpenedSource source;
  std::string tried;
  if (!OpenMeasurementFile(kBinLayout, path, &source, &tried)) {
    return failure.Set("no BIN measurement file found", tried);
  }
  if (!CheckWholeFile(failure, kBinLayout, source)) return false;
  const uint8_t* block = source.bytes.data() + kBinLayout.block;
  // "%7.4f" would print a NaN as "nan", which no reader takes for a number.
  const std::string nonFinite = FirstNonFiniteValue(block);
  if (!nonFinite.empty()) {
    return failure.Set("malformed measurement file: " + nonFinite + " is not a finite number",
                       source.path);
  }
  text = ComposeCsv(scale, block);
  return true;
}

bool WriteTextFile(Failure& failure, const std::string& path, const std::string& text) {
  const FileResult written = ReplaceTextFile(path, text);
  return written ? true : failure.Set(written.With("cannot write text file"), path);
}

}  // namespace lutorix
