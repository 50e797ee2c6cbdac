// The ICC export read back with LittleCMS (builds that have it).
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <memory>

#include "core/run_state.h"
#include "export/export_fixture.h"
#include "export/icc_profile.h"
#include "export/profile_target.h"
#include "refine/refine_panel.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

struct Closer {
  void operator()(void* h) const { cmsCloseProfile(h); }
};
using Handle = std::unique_ptr<void, Closer>;

using lutorix_test::FixtureCalibration;

Handle Build(const Calibration& calibration, const CalibrationProfile& profile,
             const NativePanel* native) {
  Failure failure;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(BuildIccProfile(failure, calibration, profile, native, &bytes)) << failure.what;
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
    // Without measurements: the white and tone the profile aims at.
    const Chromaticities& native = calibration.nativeGamut;
    const ProfileTarget target = TargetOfProfile(profile.name, native.Wx, native.Wy);
    const auto* white = static_cast<cmsCIEXYZ*>(cmsReadTag(h.get(), cmsSigMediaWhitePointTag));
    ASSERT_NE(white, nullptr);
    EXPECT_NEAR(white->X, target.white[0], 1e-3);
    EXPECT_NEAR(white->Z, target.white[2], 1e-3);
    const auto* trc = static_cast<cmsToneCurve*>(cmsReadTag(h.get(), cmsSigGreenTRCTag));
    ASSERT_NE(trc, nullptr);
    EXPECT_NEAR(cmsEstimateGamma(trc, 0.01), target.exponent, 0.01);
    std::vector<char> text(256);
    cmsGetProfileInfoASCII(h.get(), cmsInfoDescription, "en", "US", text.data(), 256);
    EXPECT_STREQ(text.data(), ("Lutorix LTX0042 " + profile.name).c_str());
  }
  // The targets differ: sRGB Warm aims at D50, Rec.709 at the 2.4 tone.
  EXPECT_NEAR(TargetOfProfile("sRGB Warm", 0.31, 0.325).white[2], 0.8252, 1e-3);
  EXPECT_EQ(TargetOfProfile("Rec.709", 0.31, 0.325).exponent, 2.4);
}

// A 7-bit calibration (-a) goes into the vcgt tag at full scale: 256 entries
// from 0 to 65535, rising, not the 8-bit outputs of its first 128 entries.
TEST(IccProfile, VcgtOfASevenBitCalibrationReachesFullScale) {
  RunState run(true);
  KavexCalibrationFile file(run.scale);
  Curve ramp;
  for (int i = 0; i < 128; ++i) ramp.push_back({double(i), 255.0 * std::pow(i / 127.0, 0.9)});
  for (unsigned t = 0; t < 21; ++t) ASSERT_TRUE(file.SetRamp(t, ramp));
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

// With measurements the profile describes the display with the vcgt loaded:
// device RGB through its matrix and tone curves (LittleCMS, relative
// colorimetric to Lab D50) against the true panel driven through the ramps,
// its light adapted from its own white to D50 (Bradford).
TEST(IccProfile, PredictsTheTruePanelWithTheVcgtLoaded) {
  const Calibration calibration = FixtureCalibration();
  const struct {
    const char* what;
    double noise;
    std::array<double, 3> exponent;
  } panels[] = {{"exact readings", 0.0, {2.2, 2.2, 2.2}},
                {"noisy readings, unequal curves", 0.004, {2.0, 2.3, 2.5}}};
  const cmsCIEXYZ* d50 = cmsD50_XYZ();
  const Handle lab(cmsCreateLab4Profile(nullptr));
  for (const auto& p : panels) {
    lutorix_test::RefinePanel panel;
    panel.noise = p.noise;
    panel.exponent = p.exponent;
    for (const char* name : {"sRGB Warm", "sRGB (Default)", "Rec.709", "Full"}) {
      SCOPED_TRACE(std::string(p.what) + ", " + name);
      Measurements tables;
      lutorix_test::FillTablesFromReadings(tables, panel.Measure());
      const CalibrationProfile* profile = FindProfile(calibration, name);
      ASSERT_NE(profile, nullptr);
      NativePanel calibrated;
      Failure failure;
      ASSERT_TRUE(NativePanelFromMeasurements(failure, LevelScale::For(false), tables, "m.csv",
                                              &profile->ramps, &calibrated))
          << failure.what;
      const Handle h = Build(calibration, *profile, &calibrated);
      ASSERT_TRUE(h);
      cmsHTRANSFORM toLab = cmsCreateTransform(h.get(), TYPE_RGB_DBL, lab.get(), TYPE_Lab_DBL,
                                               INTENT_RELATIVE_COLORIMETRIC, 0);
      ASSERT_NE(toLab, nullptr);
      const auto truth = [&](const std::array<int, 3>& level) {
        ColorTriple drive;
        for (int c = 0; c < 3; ++c) drive[c] = 255.0 * profile->ramps[c][level[c]] / 65535.0;
        return panel.Light(drive);
      };
      const ColorTriple w = truth({255, 255, 255});
      const cmsCIEXYZ trueWhite = {w[0] / w[1], 1.0, w[2] / w[1]};
      double sum = 0, worst = 0;
      int count = 0;
      for (const int r : {0, 64, 128, 191, 255}) {
        for (const int g : {0, 64, 128, 191, 255}) {
          for (const int b : {0, 64, 128, 191, 255}) {
            const double rgb[3] = {r / 255.0, g / 255.0, b / 255.0};
            cmsCIELab predicted;
            cmsDoTransform(toLab, rgb, &predicted, 1);
            const ColorTriple t = truth({r, g, b});
            const cmsCIEXYZ light = {t[0] / w[1], t[1] / w[1], t[2] / w[1]};
            cmsCIEXYZ adapted;
            cmsAdaptToIlluminant(&adapted, &trueWhite, d50, &light);
            cmsCIELab actual;
            cmsXYZ2Lab(d50, &actual, &adapted);
            const double de = cmsCIE2000DeltaE(&predicted, &actual, 1, 1, 1);
            sum += de;
            worst = std::max(worst, de);
            ++count;
          }
        }
      }
      cmsDeleteTransform(toLab);
      std::printf("%s, %s: mean dE2000 %.3f, largest %.3f\n", p.what, name, sum / count, worst);
      EXPECT_LE(sum / count, 1.0);
      // The white is the calibrated one, not the panel's native white.
      const auto* white = static_cast<cmsCIEXYZ*>(cmsReadTag(h.get(), cmsSigMediaWhitePointTag));
      EXPECT_NEAR(white->X, trueWhite.X, 4e-3);
      EXPECT_NEAR(white->Z, trueWhite.Z, 4e-3);
    }
  }
}

}  // namespace
}  // namespace lutorix
