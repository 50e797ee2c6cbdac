// A calibration object that only records the ramps handed to it, installed
// as a run's calibration object for the lifetime of the recorder handle.
#pragma once

#include <memory>
#include <vector>

#include "calibration/calibration_file.h"
#include "core/run_state.h"

namespace lutorix_test {

struct RecordedRamp {
  unsigned type;
  lutorix::Curve points;
};

class RampRecorder : public lutorix::KavexCalibrationFile {
 public:
  bool SetRamp(unsigned rampIndex, const std::vector<lutorix::CurvePoint>& points) override {
    ramps.push_back({rampIndex, points});
    return answer;
  }

  // The ramp most recently delivered for `type`, or null.
  const lutorix::Curve* Find(unsigned type) const {
    for (auto it = ramps.rbegin(); it != ramps.rend(); ++it) {
      if (it->type == type) return &it->points;
    }
    return nullptr;
  }

  std::vector<RecordedRamp> ramps;
  bool answer = true;  // what SetRamp reports
};

// Installs a fresh recorder in `run` and removes it again on destruction.
class ScopedRecorder {
 public:
  explicit ScopedRecorder(lutorix::RunState& run) : run_(run) {
    auto recorder = std::make_unique<RampRecorder>();
    recorder_ = recorder.get();
    run_.calibration = std::move(recorder);
  }
  ~ScopedRecorder() { run_.calibration.reset(); }
  ScopedRecorder(const ScopedRecorder&) = delete;
  ScopedRecorder& operator=(const ScopedRecorder&) = delete;
  RampRecorder* operator->() const { return recorder_; }
  RampRecorder& operator*() const { return *recorder_; }

 private:
  lutorix::RunState& run_;
  RampRecorder* recorder_;
};

}  // namespace lutorix_test
