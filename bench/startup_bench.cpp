// What every run does before its mode: the constant tables (white points,
// level grid, reference and control curves) and the calibration object with
// its "Full" profile.
#include <benchmark/benchmark.h>

#include "calibration/calibration_file.h"
#include "support/global_run.h"

namespace {

// Argument: 0 for 8-bit levels, 1 for the 7-bit levels of -a.
void BM_ResetTables(benchmark::State& state) {
  const bool sevenBit = state.range(0) != 0;
  for (auto _ : state) {
    lutorix::ResetTables(sevenBit);
    benchmark::DoNotOptimize(lutorix::g_Run.controlCurves.data());
  }
}
BENCHMARK(BM_ResetTables)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NewCalibrationObject(benchmark::State& state) {
  lutorix::ResetTables(false);
  for (auto _ : state) {
    lutorix::KavexCalibrationFile file(lutorix::g_Run.scale);
    benchmark::DoNotOptimize(file.image.data());
  }
}
BENCHMARK(BM_NewCalibrationObject)->Unit(benchmark::kMicrosecond);

}  // namespace
