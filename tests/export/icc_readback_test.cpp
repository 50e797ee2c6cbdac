// The ICC export read back with LittleCMS (builds that have it).
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <memory>

#include "export/export_fixture.h"
#include "export/icc_profile.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

struct Closer {
  void operator()(void* h) const { cmsCloseProfile(h); }
};
using Handle = std::unique_ptr<void, Closer>;

Calibration FixtureCalibration() {
  lutorix_test::FillFixtureCalibration();
  std::vector<uint8_t> image(kCtDatImageSize);
  g_CalibrationFile->CopyImage(image.data());
  return CalibrationFromImage(image.data());
}

Handle Build(const Calibration& calibration, const CalibrationProfile& profile,
             const NativePanel* native) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(BuildIccProfile(calibration, profile, native, &bytes)) << g_Failure.what;
  return Handle(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

TEST(IccProfile, IsAVersion2DisplayProfileWhoseVcgtHoldsTheRamps) {
  ASSERT_TRUE(IccExportAvailable());
  const Calibration calibration = FixtureCalibration();
  for (const CalibrationProfile& profile : calibration.profiles) {
    SCOPED_TRACE(profile.name);
    const Handle h = Build(calibration, profile, nullptr);
    ASSERT_TRUE(h);
    EXPECT_NEAR(cmsGetProfileVersion(h.get()), 2.4, 1e-9);
    EXPECT_EQ(cmsGetDeviceClass(h.get()), cmsSigDisplayClass);
    EXPECT_EQ(cmsGetColorSpace(h.get()), cmsSigRgbData);
    const auto* vcgt = static_cast<cmsToneCurve**>(cmsReadTag(h.get(), cmsSigVcgtTag));
    ASSERT_NE(vcgt, nullptr);
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(cmsGetToneCurveEstimatedTableEntries(vcgt[c]), 256u);
      const cmsUInt16Number* table = cmsGetToneCurveEstimatedTable(vcgt[c]);
      for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], profile.ramps[c][i]) << c << " " << i;
    }
    const auto* white = static_cast<cmsCIEXYZ*>(cmsReadTag(h.get(), cmsSigMediaWhitePointTag));
    ASSERT_NE(white, nullptr);
    EXPECT_NEAR(white->X, 0.9505, 1e-3);  // D65: the white of sRGB
    EXPECT_NEAR(white->Z, 1.0888, 1e-3);
  }
}

// A 7-bit calibration (-a) goes into the vcgt tag at full scale: 256 entries
// from 0 to 65535, rising, not the 8-bit outputs of its first 128 entries.
TEST(IccProfile, VcgtOfASevenBitCalibrationReachesFullScale) {
  ResetTables(true);
  KavexCalibrationFile file;
  Curve ramp;
  for (int i = 0; i < 128; ++i) ramp.push_back({double(i), 255.0 * std::pow(i / 127.0, 0.9)});
  for (unsigned t = 0; t < 21; ++t) ASSERT_TRUE(file.SetRamp(t, ramp));
  ResetTables(false);
  const Calibration calibration = CalibrationFromImage(file.image.data());
  EXPECT_EQ(calibration.levels, RampLevels::kSevenBit);
  const CalibrationProfile* profile = FindProfile(calibration, "sRGB (Default)");
  ASSERT_NE(profile, nullptr);
  const Handle h = Build(calibration, *profile, nullptr);
  ASSERT_TRUE(h);
  const auto* vcgt = static_cast<cmsToneCurve**>(cmsReadTag(h.get(), cmsSigVcgtTag));
  ASSERT_NE(vcgt, nullptr);
  for (int c = 0; c < 3; ++c) {
    ASSERT_EQ(cmsGetToneCurveEstimatedTableEntries(vcgt[c]), 256u);
    const cmsUInt16Number* table = cmsGetToneCurveEstimatedTable(vcgt[c]);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[255], 65535);
    for (int i = 1; i < 256; ++i) ASSERT_GE(table[i], table[i - 1]) << c << " " << i;
    EXPECT_NEAR(table[128], 65535.0 * std::pow(128.0 / 255.0, 0.9),
                600.0);  // stored as whole outputs
  }
}

TEST(IccProfile, DescribesTheMeasuredPanelWhenGivenOne) {
  const Calibration calibration = FixtureCalibration();
  ResetTables(false);
  lutorix_test::SyntheticPanel panel;
  panel.red = {0.66, 0.32};
  panel.white = {0.30, 0.32};
  panel.exponent = {1.9, 2.2, 2.5};
  lutorix_test::FillMeasurementTables(panel);
  NativePanel native;
  ASSERT_TRUE(NativePanelFromMeasurements("m.csv", &native));
  const Handle h = Build(calibration, calibration.profiles[0], &native);
  ASSERT_TRUE(h);
  const auto* white = static_cast<cmsCIEXYZ*>(cmsReadTag(h.get(), cmsSigMediaWhitePointTag));
  EXPECT_NEAR(white->X, 0.30 / 0.32, 1e-3);
  EXPECT_NEAR(white->Z, 0.38 / 0.32, 1e-3);
  const cmsTagSignature trcs[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  for (int c = 0; c < 3; ++c) {
    const auto* trc = static_cast<cmsToneCurve*>(cmsReadTag(h.get(), trcs[c]));
    ASSERT_NE(trc, nullptr);
    for (const int level : {34, 128, 221}) {
      EXPECT_NEAR(cmsEvalToneCurveFloat(trc, static_cast<cmsFloat32Number>(level / 255.0)),
                  std::pow(level / 255.0, panel.exponent[c]), 5e-3);
    }
  }
  // The colorants are the panel's, adapted to D50: red is no longer sRGB red.
  const auto* red = static_cast<cmsCIEXYZ*>(cmsReadTag(h.get(), cmsSigRedColorantTag));
  const Handle srgb(cmsCreate_sRGBProfile());
  const auto* srgbRed = static_cast<cmsCIEXYZ*>(cmsReadTag(srgb.get(), cmsSigRedColorantTag));
  EXPECT_GT(std::fabs(red->X - srgbRed->X), 0.01);
}

}  // namespace
}  // namespace lutorix
