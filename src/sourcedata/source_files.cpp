#include "sourcedata/source_files.h"

#include <cmath>

#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

bool ReadLayoutPrefix(const SourceLayout& layout, const std::string& path, OpenedSource* opened) {
  if (!ReadFilePrefix(path, layout.fileSize, &opened->bytes)) return false;
  opened->size = opened->bytes.size();
  opened->bytes.resize(layout.fileSize, 0);  // a short file reads as zeros
  opened->path = path;
  return true;
}

}  // namespace

bool NamesSourceFile(const SourceLayout& layout, const std::string& path) {
  for (const char* marker : layout.fileMarkers) {
    if (marker && Contains(path, marker)) return true;
  }
  return false;
}

std::string MeasurementPath(const SourceLayout& layout, const std::string& path) {
  return NamesSourceFile(layout, path) ? path : JoinPath(path, layout.measurementName);
}

std::string FallbackPath(const SourceLayout& layout, const std::string& firstChoice) {
  return CompanionPath(firstChoice, layout.fallbackName);
}

std::string CorrectionPath(const SourceLayout& layout, const std::string& path) {
  return NamesSourceFile(layout, path) ? CompanionPath(path, layout.correctionName)
                                       : JoinPath(path, layout.correctionName);
}

std::vector<std::string> SourceFilesRead(const SourceLayout& layout, const std::string& path) {
  const std::string first = MeasurementPath(layout, path);
  return {first, FallbackPath(layout, first), CorrectionPath(layout, path)};
}

std::string FirstNonFiniteValue(const uint8_t* block) {
  static const char* const kRamps[4] = {"red", "green", "blue", "white"};
  static const char* const kFields[3] = {"x", "y", "Y"};
  auto check = [block](std::size_t offset, const std::string& where) {
    for (std::size_t f = 0; f < 3; ++f) {
      if (!std::isfinite(LoadLEFloat32(block + offset + 4 * f))) return where + " " + kFields[f];
    }
    return std::string();
  };
  for (int ramp = 0; ramp < 4; ++ramp) {
    for (int row = 1; row <= kBlockRowsPerRamp; ++row) {
      const std::string found =
          check(RampRowOffset(static_cast<PanelRamp>(ramp), row),
                std::string(kRamps[ramp]) + " ramp row " + std::to_string(row));
      if (!found.empty()) return found;
    }
  }
  return check(kBlockBlackOffset, "black");
}

bool CheckWholeFile(Failure& failure, const SourceLayout& layout, const OpenedSource& opened) {
  if (opened.size >= layout.fileSize) return true;
  return failure.Set("truncated " + std::string(layout.kind) + " measurement file: " +
                         std::to_string(opened.size) + " of " + std::to_string(layout.fileSize) +
                         " bytes",
                     opened.path);
}

bool OpenMeasurementFile(const SourceLayout& layout, const std::string& path, OpenedSource* opened,
                         std::string* tried) {
  const std::string first = MeasurementPath(layout, path);
  if (ReadLayoutPrefix(layout, first, opened)) return true;
  const std::string fallback = FallbackPath(layout, first);
  if (ReadLayoutPrefix(layout, fallback, opened)) return true;
  if (tried) *tried = first == fallback ? first : first + " or " + fallback;
  return false;
}

}  // namespace lutorix
