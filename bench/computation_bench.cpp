// The two ramp computations on the example panel: the basic one (-f without a
// level-correction file), the corrected one (-x, -c and the binary modes) and
// the corrected one with 7-bit levels (-a). Each iteration reads the tables
// anew, as a run of the program does.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "colour/gamma_calculator.h"
#include "core/run_state.h"

namespace {

using lutorix::CGammaCalculator;

template <bool (CGammaCalculator::*Calculate)(lutorix::Failure&, lutorix::ComputedRamps*)>
void RunComputation(benchmark::State& state, const std::string& panel, bool sevenBit) {
  lutorix::RunState run;
  for (auto _ : state) {
    state.PauseTiming();
    run = lutorix_bench::LoadPanel(panel, sevenBit);
    CGammaCalculator calculator(run.scale, run.measurements, run.controlCurves);
    lutorix::ComputedRamps ramps;
    state.ResumeTiming();
    if (!(calculator.*Calculate)(run.failure, &ramps))
      state.SkipWithError("the computation failed");
  }
}

void BM_CalculateBasicRamps(benchmark::State& state) {
  RunComputation<&CGammaCalculator::CalculateBasicRamps>(state, lutorix_bench::PanelAlone(), false);
}
BENCHMARK(BM_CalculateBasicRamps)->Unit(benchmark::kMillisecond);

void BM_CalculateCorrectedRamps(benchmark::State& state) {
  RunComputation<&CGammaCalculator::CalculateCorrectedRamps>(
      state, lutorix_bench::PanelWithCorrections(), false);
}
BENCHMARK(BM_CalculateCorrectedRamps)->Unit(benchmark::kMillisecond);

void BM_CalculateCorrectedRamps7Bit(benchmark::State& state) {
  RunComputation<&CGammaCalculator::CalculateCorrectedRamps>(
      state, lutorix_bench::PanelWithCorrections(), true);
}
BENCHMARK(BM_CalculateCorrectedRamps7Bit)->Unit(benchmark::kMillisecond);

}  // namespace
