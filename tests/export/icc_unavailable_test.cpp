// Builds without LittleCMS say so instead of writing a profile.
#include <gtest/gtest.h>

#include "core/run_state.h"
#include "export/icc_profile.h"

namespace lutorix {
namespace {

TEST(IccProfile, IsNotAvailableInThisBuild) {
  RunState run;
  EXPECT_FALSE(IccExportAvailable());
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(BuildIccProfile(run, Calibration{}, CalibrationProfile{}, nullptr, &bytes));
  EXPECT_EQ(run.failure.what, "ICC export is not available in this build");
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace lutorix
