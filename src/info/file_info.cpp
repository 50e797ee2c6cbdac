#include "info/file_info.h"

#include <algorithm>

#include "calibration/ramp_levels.h"
#include "info/file_kind.h"
#include "info/info_parts.h"
#include "info/info_report.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

// The largest file described: no file of the program's is larger (a
// calibration INI some 110 KB, a measurement file 2 KB; the readers take
// INI and corrections files up to 1 MiB).
constexpr std::size_t kMaxDescribedSize = 1 << 20;

// The lot's summary files, whose size has no bound but the lot's.
bool GrowsWithTheLot(FileKind kind) {
  return kind == FileKind::kLotCsv || kind == FileKind::kLotJson || kind == FileKind::kLotPage ||
         kind == FileKind::kLotRecords;
}

[[nodiscard]] bool Inspect(Failure& failure, const std::string& path, InfoReport* reportOut) {
  if (!PathExists(path)) return failure.Set("cannot find file", path);
  std::vector<uint8_t> read;
  if (const FileResult result = ReadFilePrefix(path, kMaxDescribedSize + 1, &read); !result) {
    return failure.Set(result.With("cannot read file"), path);
  }
  const std::string bytes(reinterpret_cast<const char*>(read.data()), read.size());
  const FileKind kind = DetectFileKind(path, bytes);
  std::size_t size = bytes.size();
  if (read.size() > kMaxDescribedSize) {
    // A lot's summaries grow with the lot (lot.json some 2 KB a panel): they
    // are told by their start, and described by it.
    if (!GrowsWithTheLot(kind)) {
      return failure.Set("file too large to be one of the program's (over " +
                             std::to_string(kMaxDescribedSize) + " bytes)",
                         path);
    }
    FileResult sized;
    const int64_t whole = FileSizeOf(path, &sized);
    if (whole < 0) return failure.Set(sized.With("cannot read file"), path);
    size = static_cast<std::size_t>(whole);
  }
  if (kind == FileKind::kUnknown)
    return failure.Set("not a file of a kind the program knows", path);
  InfoReport& report = *reportOut;
  report.doc()["file"] = path;
  report.doc()["kind"] = FileKindName(kind);
  report.doc()["size"] = size;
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
    case FileKind::kCalFile:
      InspectCalFile(bytes, &report);
      break;
    case FileKind::kIccProfile:
      InspectIccProfile(bytes, &report);
      break;
    case FileKind::kLotCsv:
    case FileKind::kLotJson:
    case FileKind::kLotPage:
    case FileKind::kLotRecords:
    case FileKind::kReportPage:
    case FileKind::kTolerances:
    case FileKind::kStationFile:
      InspectOwnOutput(kind, bytes, &report);
      break;
    case FileKind::kCgatsPatches:
      InspectCgatsPatches(bytes, &report);
      break;
    case FileKind::kCgatsMeasurements:
      InspectCgatsMeasurements(bytes, &report);
      break;
    case FileKind::kUnknown:
      break;
  }
  return true;
}

std::string Plain(const Json& value) {
  return value.is_string() ? value.get<std::string>()
                           : value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string TargetText(const Json& target) {
  if (target.is_null()) return "no target";
  const Json white = target.contains("white") ? target["white"] : Json("none");
  const std::string w = white.is_object() ? "x " + Plain(white["x"]) + " y " + Plain(white["y"])
                                          : Plain(white);
  return "white " + w + ", tone " + Plain(target["tone"]);
}

}  // namespace

bool InspectFile(Failure& failure, const std::string& path, std::string* json) {
  InfoReport report;
  if (!Inspect(failure, path, &report)) return false;
  *json = report.Text();
  return true;
}

bool InspectFileText(Failure& failure, const std::string& path, std::string* text) {
  InfoReport report;
  if (!Inspect(failure, path, &report)) return false;
  const Json doc = Json::parse(report.Text());
  std::string out;
  for (auto item = doc.begin(); item != doc.end(); ++item) {
    if (!item->is_structured()) out += item.key() + ": " + Plain(*item) + "\n";
  }
  if (doc.contains("file_target")) {
    out += "stated target: " + TargetText(doc["file_target"]) + "\n";
  }
  if (doc.contains("profiles")) {
    // A 7-bit ramp uses entries 0..127; the rest are zeros.
    const bool sevenBit =
        doc.contains("levels") && doc["levels"] == LevelsName(RampLevels::kSevenBit);
    for (const Json& p : doc["profiles"]) {
      out += "profile " + Plain(p["name"]) + " (type " + Plain(p["type"]) + ", " +
             Plain(p["type_name"]) + "): " + TargetText(p["target"]);
      for (const char* channel : {"red", "green", "blue"}) {
        const Json& ramp = p["ramps"][channel];
        if (!ramp.empty()) {
          const std::size_t last = sevenBit ? std::min(ramp.size(), kSevenBitInputs) : ramp.size();
          out += std::string(", ") + channel + " " + Plain(ramp.front()) + ".." +
                 Plain(ramp[last - 1]);
        }
      }
      out += "\n";
    }
  }
  for (const Json& check : doc["checks"]) {
    out += "check " + Plain(check["check"]) + ": " + (check["ok"].get<bool>() ? "ok" : "FAILED") +
           "\n";
    if (check.contains("problems")) {
      for (const Json& problem : check["problems"]) out += "  " + Plain(problem) + "\n";
    }
    if (check.contains("notes")) {
      for (const Json& note : check["notes"]) out += "  note: " + Plain(note) + "\n";
    }
  }
  *text = out;
  return true;
}

}  // namespace lutorix
