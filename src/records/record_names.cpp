#include "records/records.h"

namespace lutorix {

const char* RecordKindName(RecordKind kind) {
  return kind == RecordKind::kCalibration ? "calibration" : "verification";
}

const char* FigureBasisName(FigureBasis basis) {
  return basis == FigureBasis::kPredicted ? "predicted" : "measured";
}

const char* RecordVerdictName(RecordVerdict verdict) {
  switch (verdict) {
    case RecordVerdict::kPass:
      return "pass";
    case RecordVerdict::kFail:
      return "fail";
    case RecordVerdict::kError:
      return "error";
  }
  return "error";
}

const char* FileRoleName(FileRole role) { return role == FileRole::kInput ? "input" : "output"; }

}  // namespace lutorix
