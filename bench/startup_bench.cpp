// What every run does before its mode: the constant tables (white points,
// level grid, reference and control curves) and the calibration object with
// its "Full" profile.
#include <benchmark/benchmark.h>

#include "calibration/calibration_file.h"
#include "core/run_state.h"

namespace {

// Argument: 0 for 8-bit levels, 1 for the 7-bit levels of -a.
void BM_NewRunState(benchmark::State& state) {
  const bool sevenBit = state.range(0) != 0;
  for (auto _ : state) {
    lutorix::RunState run(sevenBit);
    benchmark::DoNotOptimize(run.controlCurves.data());
  }
}
BENCHMARK(BM_NewRunState)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NewCalibrationObject(benchmark::State& state) {
  lutorix::RunState run;
  for (auto _ : state) {
    lutorix::KavexCalibrationFile file(run.scale);
    benchmark::DoNotOptimize(file.image.data());
  }
}
BENCHMARK(BM_NewCalibrationObject)->Unit(benchmark::kMicrosecond);

}  // namespace
