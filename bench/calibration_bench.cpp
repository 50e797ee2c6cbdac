// The calibration writers on the example panel's result: gm_1.ini composed
// from the gathered text (-f, -b), gm_1.ini printed from a CT.dat image (-c,
// -a, -k), and CT.dat written and read back whole.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "calibration/calibration_file.h"
#include "calibration/ct_dat_image.h"
#include "core/run_state.h"

namespace {

// WriteIni composes into the object (and appends its default blocks each
// time), so every iteration writes from a fresh copy of the computed object.
void BM_WriteIni(benchmark::State& state) {
  lutorix::RunState run = lutorix_bench::ComputeExamplePanel();
  const auto& computed = static_cast<const lutorix::KavexCalibrationFile&>(*run.calibration);
  const std::string target = lutorix_bench::ScratchPath("write/gm_1.ini");
  for (auto _ : state) {
    state.PauseTiming();
    lutorix::KavexCalibrationFile file = computed;
    std::string path = target;
    state.ResumeTiming();
    if (!file.WriteIni(path, false)) state.SkipWithError("cannot write gm_1.ini");
  }
}
BENCHMARK(BM_WriteIni)->Unit(benchmark::kMillisecond);

void BM_WriteIniFromImage(benchmark::State& state) {
  lutorix::RunState run = lutorix_bench::ComputeExamplePanel();
  const std::string path = lutorix_bench::ScratchPath("from_image_gm_1.ini");
  for (auto _ : state) {
    if (!run.calibration->WriteIniFromImage(run.calibration->image.data(), path)) {
      state.SkipWithError("cannot write gm_1.ini");
    }
  }
}
BENCHMARK(BM_WriteIniFromImage)->Unit(benchmark::kMillisecond);

void BM_WriteCtDatImage(benchmark::State& state) {
  lutorix::RunState run = lutorix_bench::ComputeExamplePanel();
  lutorix::CtDatImage image{};
  run.calibration->CopyImage(image.data());
  const std::string path = lutorix_bench::ScratchPath("CT.dat");
  for (auto _ : state) {
    if (!lutorix::WriteCtDatImage(run.failure, image, path))
      state.SkipWithError("cannot write CT.dat");
  }
}
BENCHMARK(BM_WriteCtDatImage)->Unit(benchmark::kMicrosecond);

void BM_ReadCtDatInput(benchmark::State& state) {
  lutorix::RunState run = lutorix_bench::ComputeExamplePanel();
  lutorix::CtDatImage image{};
  run.calibration->CopyImage(image.data());
  const std::string path = lutorix_bench::ScratchPath("read_CT.dat");
  if (!lutorix::WriteCtDatImage(run.failure, image, path))
    state.SkipWithError("cannot write CT.dat");
  for (auto _ : state) {
    if (!lutorix::ReadCtDatInput(run.failure, path)) state.SkipWithError("cannot read CT.dat");
  }
}
BENCHMARK(BM_ReadCtDatInput)->Unit(benchmark::kMicrosecond);

}  // namespace
