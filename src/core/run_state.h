// The working data of one calibration run: the level scale in force, the
// measurements the readers returned (tables and level corrections), the
// control curves the computations start from, the calibration object they
// fill and the failure of the step that failed. Each run
// owns one; nothing is shared between runs but constant data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/level_scale.h"
#include "core/measurements.h"
#include "core/reference.h"
#include "core/values.h"

namespace lutorix {

class CCalibrationFile;

struct RunState {
  // Fresh tables for the 8-bit or the 7-bit level scale.
  explicit RunState(bool sevenBit = false);

  LevelScale scale;

  // The reference curves of `scale`.
  const ReferenceCurves& reference() const { return ReferenceCurvesFor(scale); }

  // The 21 control curves (index = curve type).
  std::vector<Curve> controlCurves;

  // What the readers read: tables, panel identifier, level corrections.
  Measurements measurements;

  // The run's calibration object, which the modes and computations fill;
  // null when there is none.
  std::shared_ptr<CCalibrationFile> calibration;

  Failure failure;
  // Records a failure and returns false, so steps can `return run.Fail(...)`.
  bool Fail(const std::string& what, const std::string& subject);
};

}  // namespace lutorix
