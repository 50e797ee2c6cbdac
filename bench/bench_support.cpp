#include "bench_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "calibration/calibration_file.h"
#include "colour/gamma_calculator.h"
#include "support/global_run.h"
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

[[noreturn]] void Abort(const char* what) {
  std::fprintf(stderr, "lutorix_bench: %s: %s %s\n", what, lutorix::g_Run.failure.what.c_str(),
               lutorix::g_Run.failure.subject.c_str());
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

void LoadPanel(const std::string& panel, bool sevenBit) {
  lutorix::ResetTables(sevenBit);
  lutorix::g_Run.calibration = std::make_shared<lutorix::KavexCalibrationFile>(lutorix::g_Run.scale);
  if (!lutorix::ReadMeasurementCsv(lutorix::g_Run, panel)) Abort("cannot read the example panel");
}

void ComputeExamplePanel() {
  LoadPanel(PanelWithCorrections(), false);
  lutorix::CGammaCalculator calculator(lutorix::g_Run);
  if (!calculator.CalculateCorrectedRamps()) Abort("the example panel does not compute");
}

}  // namespace lutorix_bench
