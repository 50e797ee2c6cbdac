#include "bench_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "calibration/calibration_file.h"
#include "calibration/measurement_source.h"
#include "colour/gamma_calculator.h"
#include "core/run_state.h"
#include "input/measurement_csv.h"

namespace lutorix_bench {

namespace fs = std::filesystem;

namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = fs::temp_directory_path() / ("lutorix-bench-" + std::to_string(::getpid()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& Scratch() {
  static const ScratchFolder folder;
  return folder.path();
}

[[noreturn]] void Abort(const lutorix::RunState& run, const char* what) {
  std::fprintf(stderr, "lutorix_bench: %s: %s %s\n", what, run.failure.what.c_str(),
               run.failure.subject.c_str());
  std::abort();
}

std::string CopyPanel(const char* folder, bool withCorrections) {
  const fs::path target = Scratch() / folder;
  fs::create_directories(target);
  const fs::path examples = LUTORIX_EXAMPLES;
  const auto overwrite = fs::copy_options::overwrite_existing;
  fs::copy_file(examples / "panel.csv", target / "panel.csv", overwrite);
  if (withCorrections) {
    fs::copy_file(examples / "lxCorrections.csv", target / "lxCorrections.csv", overwrite);
  }
  return (target / "panel.csv").string();
}

}  // namespace

std::string ScratchPath(const std::string& name) {
  const fs::path path = Scratch() / name;
  fs::create_directories(path.parent_path());
  return path.string();
}

std::string PanelWithCorrections() {
  static const std::string path = CopyPanel("corrected", true);
  return path;
}

std::string PanelAlone() {
  static const std::string path = CopyPanel("basic", false);
  return path;
}

lutorix::RunState LoadPanel(const std::string& panel, bool sevenBit) {
  lutorix::RunState run(sevenBit);
  run.calibration = std::make_shared<lutorix::KavexCalibrationFile>(run.scale);
  if (!lutorix::TakeMeasurementSource(run, lutorix::ReadMeasurementCsv(run.scale, panel, ""))) {
    Abort(run, "cannot read the example panel");
  }
  return run;
}

lutorix::RunState ComputeExamplePanel() {
  lutorix::RunState run = LoadPanel(PanelWithCorrections(), false);
  lutorix::CGammaCalculator calculator(run.scale, run.measurements, run.controlCurves);
  lutorix::ComputedRamps ramps;
  if (!calculator.CalculateCorrectedRamps(run.failure, &ramps)) {
    Abort(run, "the example panel does not compute");
  }
  lutorix::DeliverRamps(ramps, *run.calibration);
  return run;
}

}  // namespace lutorix_bench
