#include "report/calibration_profiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/failure.h"
#include "core/level_scale.h"
#include "report_test_support.h"

namespace lutorix {
namespace {

using lutorix_test::IdentityImage;

TEST(CalibrationProfiles, TakesEveryNamedRecordWithItsTarget) {
  Failure failure;
  std::vector<CalibratedProfile> profiles;
  ASSERT_TRUE(ProfilesFromImage(failure, IdentityImage(), "CT.dat", &profiles)) << failure.what;
  ASSERT_EQ(profiles.size(), 8u);
  struct Expected {
    const char* name;
    const ColorTriple* white;  // null: the panel's own
    double exponent;
  };
  const Expected expected[] = {
      {"sRGB (Default)", &kWhiteD65, 2.2},
      {"sRGB Cool", &kWhite9300K, 2.2},
      {"sRGB Warm", &kWhiteD50, 2.2},
      {"Rec.709", &kWhiteD65Copy, 2.4},
      {"Full", nullptr, 2.2},
      {"sRGB 5600k", &kWhite5600K, 2.2},
      {"sRGB 4700k", &kWhite4700K, 2.2},
      {"sRGB 4400k", &kWhite4400K, 2.2},
  };
  for (std::size_t i = 0; i < 8; ++i) {
    const CalibratedProfile& p = profiles[i];
    EXPECT_EQ(p.name, expected[i].name);
    EXPECT_EQ(p.record, i);
    EXPECT_EQ(p.nativeWhite, expected[i].white == nullptr) << p.name;
    if (expected[i].white) {
      EXPECT_EQ(p.targetWhite, *expected[i].white) << p.name;
    }
    EXPECT_EQ(p.toneExponent, expected[i].exponent) << p.name;
    EXPECT_EQ(p.ramps[2][255], 65535);
  }

  // A five-profile image leaves the last three records unnamed.
  CCalibrationFile basic;
  ASSERT_TRUE(ProfilesFromImage(failure, basic.image, "CT.dat", &profiles));
  EXPECT_EQ(profiles.size(), 5u);
  EXPECT_EQ(profiles.back().name, "Full");
}

TEST(CalibrationProfiles, RefusesImagesThatAreNoUsableCalibration) {
  struct Case {
    const char* name;
    std::function<CtDatImage()> image;
    const char* what;
    const char* subject;
  };
  const Case cases[] = {
      {"unknown profile",
       [] {
         CtDatImage image = IdentityImage();
         std::memcpy(image.data() + RecordOffset(6) + kRecordName, "Vivid", 6);
         return image;
       },
       "calibration holds an unknown profile", "Vivid"},
      {"no profile", [] { return CtDatImage{}; }, "calibration holds no profile", "cal"},
  };
  for (const Case& c : cases) {
    Failure failure;
    const CtDatImage image = c.image();
    std::vector<CalibratedProfile> profiles(1);
    EXPECT_FALSE(ProfilesFromImage(failure, image, "cal", &profiles)) << c.name;
    EXPECT_EQ(failure.what, c.what) << c.name;
    EXPECT_EQ(failure.subject, c.subject) << c.name;
    EXPECT_EQ(profiles.size(), 1u) << c.name << ": output changed";
  }
}

// A 7-bit calibration (-a) is seen on the full scale: its 128 inputs spread
// over the 256 entries, its outputs 0..255 as 0..65535.
TEST(CalibrationProfiles, TakesSevenBitCalibrationsOnTheFullScale) {
  // 128 levels, outputs 0..255; "Full" becomes 0, 2, .., 510
  KavexCalibrationFile calibration(LevelScale::For(true));
  Curve ramp;
  for (int i = 0; i < 128; ++i) ramp.push_back({double(i), i * 255.0 / 127.0});
  for (unsigned t = 0; t < 21; ++t) ASSERT_TRUE(calibration.SetRamp(t, ramp));
  Failure failure;
  std::vector<CalibratedProfile> profiles;
  ASSERT_TRUE(ProfilesFromImage(failure, calibration.image, "cal", &profiles)) << failure.what;
  ASSERT_EQ(profiles.size(), 8u);
  for (const CalibratedProfile& p : profiles) {
    for (const Ramp& r : p.ramps) {
      EXPECT_EQ(r.front(), 0) << p.name;
      EXPECT_EQ(r.back(), p.name == "Full" ? 254 * 257 : 65535) << p.name;
      EXPECT_NEAR(DriveAt(p, 0, 128, 255), 128, 1.5) << p.name;
    }
  }
}

TEST(CalibrationProfiles, DriveFollowsTheRampEntryOnThePanelsScale) {
  CalibratedProfile p;
  p.ramps[0] = lutorix_test::IdentityRamp();
  p.ramps[1][10] = 1000;
  p.ramps[1][11] = 2000;
  struct Case {
    int channel;
    double input;
    double drive;
  };
  const Case cases[] = {
      {0, 255, 255},                     // full scale is the full drive level
      {0, 17, 17},                       //
      {0, 300, 255},                     // beyond the ramp: its last entry
      {1, 10.25, 1250.0 / 65535 * 255},  // between entries: linear
      {1, -3, 0},                        //
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DriveAt(p, c.channel, c.input, 255), c.drive, 1e-9) << c.input;
  }
  EXPECT_NEAR(DrivesAt(p, 10.5, 127)[1], 1500.0 / 65535 * 127, 1e-9);
}

}  // namespace
}  // namespace lutorix
