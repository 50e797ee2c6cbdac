// Builds without LittleCMS say so instead of writing a profile.
#include <gtest/gtest.h>

#include "core/failure.h"
#include "export/icc_profile.h"

namespace lutorix {
namespace {

TEST(IccProfile, IsNotAvailableInThisBuild) {
  Failure failure;
  EXPECT_FALSE(IccExportAvailable());
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(BuildIccProfile(failure, Calibration{}, CalibrationProfile{}, nullptr, &bytes));
  EXPECT_EQ(failure.what, "ICC export is not available in this build");
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace lutorix
