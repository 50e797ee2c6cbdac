// A calibration object that only records the ramps handed to it, installed
// as g_Run.calibration for the lifetime of the recorder handle.
#pragma once

#include <memory>
#include <vector>

#include "calibration/calibration_file.h"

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

// Installs a fresh recorder and removes it again on destruction.
class ScopedRecorder {
 public:
  ScopedRecorder() {
    auto recorder = std::make_unique<RampRecorder>();
    recorder_ = recorder.get();
    lutorix::g_Run.calibration = std::move(recorder);
  }
  ~ScopedRecorder() { lutorix::g_Run.calibration.reset(); }
  ScopedRecorder(const ScopedRecorder&) = delete;
  ScopedRecorder& operator=(const ScopedRecorder&) = delete;
  RampRecorder* operator->() const { return recorder_; }
  RampRecorder& operator*() const { return *recorder_; }

 private:
  RampRecorder* recorder_;
};

}  // namespace lutorix_test
