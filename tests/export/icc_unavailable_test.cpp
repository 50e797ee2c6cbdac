// Builds without LittleCMS say so instead of writing a profile.
#include <gtest/gtest.h>

#include "export/icc_profile.h"
#include "support/global_run.h"

namespace lutorix {
namespace {

TEST(IccProfile, IsNotAvailableInThisBuild) {
  EXPECT_FALSE(IccExportAvailable());
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(BuildIccProfile(g_Run, Calibration{}, CalibrationProfile{}, nullptr, &bytes));
  EXPECT_EQ(g_Run.failure.what, "ICC export is not available in this build");
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace lutorix
