// The measurement readers and the binary source files on the example panel:
// the CSV reader (every CSV mode), the DAT and BIN readers (-b, -d, -v, -z),
// their writers (-w, -u) and the BIN-to-CSV dump (-q).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "core/run_state.h"
#include "input/measurement_csv.h"
#include "sourcedata/bin_dump.h"
#include "sourcedata/source_reader.h"
#include "sourcedata/source_writer.h"

namespace {

// The example panel as DAT files (LCD_B.dat, LCD_C.dat) and as BIN files
// (native.bin, adj.bin), each pair in a folder of its own.
struct SourceFiles {
  std::string dat = lutorix_bench::ScratchPath("dat/LCD_B.dat");
  std::string bin = lutorix_bench::ScratchPath("bin/native.bin");
  SourceFiles() {
    lutorix::RunState run = lutorix_bench::LoadPanel(lutorix_bench::PanelWithCorrections(), false);
    run.measurements.panelId = "LTX0001";
    if (!lutorix::WriteDatFromMeasurements(run.failure, run.measurements, dat) ||
        !lutorix::WriteLcdCBeside(run.failure, run.measurements, dat) ||
        !lutorix::WriteBinFromMeasurements(run.failure, run.measurements, bin) ||
        !lutorix::WriteAdjBeside(run.failure, run.measurements, bin)) {
      dat.clear();
    }
  }
};

const SourceFiles& Sources() {
  static const SourceFiles files;
  return files;
}

// A reader's result goes into a fresh run, with a new calibration object.
lutorix::RunState FreshRun() {
  lutorix::RunState run;
  run.calibration = std::make_shared<lutorix::KavexCalibrationFile>(run.scale);
  return run;
}

template <typename Read>
void RunReader(benchmark::State& state, const std::string& path, Read read) {
  if (path.empty()) state.SkipWithError("cannot write the source files");
  lutorix::RunState run;
  for (auto _ : state) {
    state.PauseTiming();
    run = FreshRun();
    state.ResumeTiming();
    if (!lutorix::TakeMeasurementSource(run, read(run.scale, path))) {
      state.SkipWithError("cannot read the measurements");
    }
  }
}

void BM_ReadMeasurementCsv(benchmark::State& state) {
  RunReader(state, lutorix_bench::PanelWithCorrections(),
            [](const lutorix::LevelScale& scale, const std::string& path) {
              return lutorix::ReadMeasurementCsv(scale, path, "");
            });
}
BENCHMARK(BM_ReadMeasurementCsv)->Unit(benchmark::kMicrosecond);

void BM_ReadDatSource(benchmark::State& state) {
  RunReader(state, Sources().dat, lutorix::ReadDatSource);
}
BENCHMARK(BM_ReadDatSource)->Unit(benchmark::kMicrosecond);

void BM_ReadBinSource(benchmark::State& state) {
  RunReader(state, Sources().bin, lutorix::ReadBinSource);
}
BENCHMARK(BM_ReadBinSource)->Unit(benchmark::kMicrosecond);

// The measurement file and the level-correction file beside it.
template <typename WriteMeasurements, typename WriteCorrections>
void RunWriter(benchmark::State& state, const char* name, WriteMeasurements writeMeasurements,
               WriteCorrections writeCorrections) {
  lutorix::RunState run = lutorix_bench::LoadPanel(lutorix_bench::PanelWithCorrections(), false);
  run.measurements.panelId = "LTX0001";
  const std::string path = lutorix_bench::ScratchPath(name);
  for (auto _ : state) {
    if (!writeMeasurements(run.failure, run.measurements, path) ||
        !writeCorrections(run.failure, run.measurements, path)) {
      state.SkipWithError("cannot write the source files");
    }
  }
}

void BM_WriteDatFiles(benchmark::State& state) {
  RunWriter(state, "write_dat/LCD_B.dat", lutorix::WriteDatFromMeasurements,
            lutorix::WriteLcdCBeside);
}
BENCHMARK(BM_WriteDatFiles)->Unit(benchmark::kMicrosecond);

void BM_WriteBinFiles(benchmark::State& state) {
  RunWriter(state, "write_bin/native.bin", lutorix::WriteBinFromMeasurements,
            lutorix::WriteAdjBeside);
}
BENCHMARK(BM_WriteBinFiles)->Unit(benchmark::kMicrosecond);

void BM_DumpBinSourceAsCsv(benchmark::State& state) {
  const std::string& bin = Sources().bin;
  const std::string out = lutorix_bench::ScratchPath("dump.csv");
  if (bin.empty()) state.SkipWithError("cannot write the source files");
  lutorix::RunState run;
  for (auto _ : state) {
    std::string text;
    if (!lutorix::DumpBinSourceAsCsv(run.failure, run.scale, bin, text) ||
        !lutorix::WriteTextFile(run.failure, out, text)) {
      state.SkipWithError("cannot dump the BIN file");
    }
  }
}
BENCHMARK(BM_DumpBinSourceAsCsv)->Unit(benchmark::kMicrosecond);

}  // namespace
