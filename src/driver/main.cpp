// lutorix: gamma ramps for a laptop panel from colorimeter measurements.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/exit_codes.h"
#include "platform/file_io.h"

int main(int argc, char** argv) {
  lutorix::ReportFileSizeLimitAsWriteError();
  try {
    return lutorix::RunLutorix(std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lutorix: error: unexpected failure: %s\n", e.what());
    return lutorix::kExitComputation;
  }
}
