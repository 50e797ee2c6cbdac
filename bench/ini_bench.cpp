// Reading gm_1.ini back into a CT.dat image (-r): some 6,200 keys, each looked
// up through the profile-string functions in the one parsed copy of the file.
// For scale, what one parse of the whole file costs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "calibration/calibration_file.h"
#include "core/run_state.h"
#include "ini/ini_to_image.h"
#include "platform/file_io.h"
#include "platform/profile_string_cache.h"
#include "platform/profile_string_document.h"

namespace {

// The example panel's gm_1.ini, as -c writes it.
const std::string& ExampleIni() {
  static const std::string path = [] {
    const lutorix::RunState run = lutorix_bench::ComputeExamplePanel();
    const std::string ini = lutorix_bench::ScratchPath("gm_1.ini");
    run.calibration->WriteIniFromImage(run.calibration->image.data(), ini);
    return ini;
  }();
  return path;
}

// Each iteration reads and parses the file anew, as a run of the program does
// (the profile-string functions otherwise keep the parsed copy).
void BM_ReadIniIntoCtImage(benchmark::State& state) {
  const std::string& ini = ExampleIni();
  lutorix::RunState run;
  for (auto _ : state) {
    lutorix::profile::ForgetIniFile();
    if (!lutorix::ReadIniIntoCtImage(run.failure, ini)) state.SkipWithError("cannot read gm_1.ini");
  }
}
BENCHMARK(BM_ReadIniIntoCtImage)->Unit(benchmark::kMillisecond);

void BM_ParseWholeIni(benchmark::State& state) {
  std::string bytes;
  (void)lutorix::ReadWholeFile(ExampleIni(), &bytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(lutorix::profile::IniFileContent::Parse(bytes));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseWholeIni)->Unit(benchmark::kMicrosecond);

}  // namespace
