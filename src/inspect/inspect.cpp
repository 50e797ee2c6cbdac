#include "inspect/inspect.h"

#include "driver/globals.h"
#include "inspect/file_kind.h"
#include "inspect/inspectors.h"
#include "platform/file_io.h"

namespace lutorix {

bool InspectFile(const std::string& path, std::string* json) {
  if (!PathExists(path)) return Fail("cannot find file", path);
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return Fail(WithFileError("cannot read file"), path);
  const FileKind kind = DetectFileKind(path, bytes);
  if (kind == FileKind::kUnknown) return Fail("not a file of a kind the program knows", path);
  InfoReport report;
  report.doc()["file"] = path;
  report.doc()["kind"] = FileKindName(kind);
  report.doc()["size"] = bytes.size();
  switch (kind) {
    case FileKind::kCtDat:
      InspectCtDat(bytes, &report);
      break;
    case FileKind::kCalibrationIni:
      InspectCalibrationIni(bytes, &report);
      break;
    case FileKind::kDatSource:
      InspectSourceFile(bytes, false, &report);
      break;
    case FileKind::kBinSource:
      InspectSourceFile(bytes, true, &report);
      break;
    case FileKind::kCorrectionTable:
      InspectCorrectionTable(bytes, &report);
      break;
    case FileKind::kMeasurementCsv:
      InspectMeasurementCsv(bytes, &report);
      break;
    case FileKind::kCorrectionCsv:
      InspectCorrectionCsv(bytes, &report);
      break;
    case FileKind::kUnknown:
      break;
  }
  *json = report.Text();
  return true;
}

}  // namespace lutorix
