// What the ICC export records beside the display it describes, read back
// with LittleCMS: the white's luminance, the black point, the measurements,
// the calibration's time and the metadata dictionary.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <map>
#include <memory>
#include <string>

#include "cgats/cgats_measurements.h"
#include "export/export_fixture.h"
#include "export/icc_profile.h"
#include "model/measurement_file.h"
#include "refine/refine_panel.h"
#include "support/synthetic_panel.h"

namespace lutorix {
namespace {

struct Closer {
  void operator()(void* h) const { cmsCloseProfile(h); }
};
using Handle = std::unique_ptr<void, Closer>;

Handle Build(const CalibrationProfile& profile, const NativePanel* native, const ProfileProvenance& provenance) {
  Failure failure;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(BuildIccProfile(failure, lutorix_test::FixtureCalibration(), profile, native,
                              provenance, &bytes))
      << failure.what;
  return Handle(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

std::map<std::string, std::string> Metadata(cmsHPROFILE h) {
  std::map<std::string, std::string> entries;
  const cmsHANDLE dict = cmsReadTag(h, cmsSigMetaTag);
  if (dict == nullptr) return entries;
  for (const cmsDICTentry* e = cmsDictGetEntryList(dict); e != nullptr; e = cmsDictNextEntry(e)) {
    const std::wstring name(e->Name), value(e->Value);
    entries[std::string(name.begin(), name.end())] = std::string(value.begin(), value.end());
  }
  return entries;
}

std::string Text(cmsHPROFILE h, cmsTagSignature tag) {
  const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(h, tag));
  if (mlu == nullptr) return "";
  std::string text(cmsMLUgetASCII(mlu, "en", "US", nullptr, 0), '\0');
  cmsMLUgetASCII(mlu, "en", "US", text.data(), static_cast<cmsUInt32Number>(text.size()));
  text.pop_back();  // the terminating NUL
  return text;
}

TEST(IccProvenance, MeasuredProfileTellsLuminanceBlackMeasurementsTimeAndMetadata) {
  lutorix_test::RefinePanel panel;
  panel.noise = 0.002;
  const PanelMeasurements measured = panel.Measure();
  Measurements tables;
  lutorix_test::FillTablesFromReadings(tables, measured);
  const Calibration calibration = lutorix_test::FixtureCalibration();
  const CalibrationProfile* profile = FindProfile(calibration, "sRGB Warm");
  ASSERT_NE(profile, nullptr);
  NativePanel calibrated;
  Failure failure;
  ASSERT_TRUE(NativePanelFromMeasurements(failure, LevelScale::For(false), tables, "m.csv",
                                          &profile->ramps, &calibrated, &measured))
      << failure.what;
  ProfileProvenance provenance;
  provenance.measurements = ComposeMeasurementTi3(PatchesOf(measured, measured.levels.back()), "m", "Fake", "");
  provenance.instrument = "Fake";
  provenance.calibrationTimeKnown = true;
  provenance.calibrationTime.tm_year = 126;
  provenance.calibrationTime.tm_mon = 11;
  provenance.calibrationTime.tm_mday = 18;
  provenance.calibrationTime.tm_hour = 13;
  const Handle h = Build(*profile, &calibrated, provenance);
  ASSERT_TRUE(h);

  // The white through the ramps, in cd/m2; its Y well below the panel's own.
  const auto* lumi = static_cast<const cmsCIEXYZ*>(cmsReadTag(h.get(), cmsSigLuminanceTag));
  ASSERT_NE(lumi, nullptr);
  const ColorTriple native = panel.Light({255, 255, 255});
  EXPECT_NEAR(lumi->Y, calibrated.white[1], 0.01);
  EXPECT_GT(lumi->Y, 0.5 * native[1]);
  EXPECT_LT(lumi->Y, native[1]);
  // The black relative to that white.
  const auto* bkpt = static_cast<const cmsCIEXYZ*>(cmsReadTag(h.get(), cmsSigMediaBlackPointTag));
  ASSERT_NE(bkpt, nullptr);
  const ColorTriple black = panel.Light({0, 0, 0});
  EXPECT_NEAR(bkpt->Y, black[1] / calibrated.white[1], 2e-4);
  EXPECT_GT(bkpt->Y, 0.0);
  // The measurements, as a .ti3 the program reads back.
  const std::string targ = Text(h.get(), cmsSigCharTargetTag);
  CgatsDocument document;
  Failure fault;
  ASSERT_TRUE(ParseCgatsText(fault, targ, &document)) << fault.what << targ.substr(0, 200);
  CgatsPanelReadings readings;
  ASSERT_TRUE(ReadingsFromCgats(fault, document, LevelScale{}, &readings)) << fault.what;
  EXPECT_EQ(readings.instrument, "Fake");
  EXPECT_NEAR(readings.ramps[kCsvGrey].back().xyy[2], measured.ramps[kRampGrey].back().Y, 1e-9);
  // When the calibration was made.
  const auto* calt = static_cast<const std::tm*>(cmsReadTag(h.get(), cmsSigCalibrationDateTimeTag));
  ASSERT_NE(calt, nullptr);
  EXPECT_EQ(calt->tm_year, 126);
  EXPECT_EQ(calt->tm_mday, 18);
  EXPECT_EQ(calt->tm_hour, 13);
  // colord's keys.
  const auto meta = Metadata(h.get());
  EXPECT_EQ(meta.at("CMF_product"), "Lutorix");
  EXPECT_EQ(meta.at("DATA_source"), "calib");
  EXPECT_EQ(meta.at("MAPPING_device_id"), lutorix_test::FixtureCalibration().identifier);
  EXPECT_EQ(meta.at("MEASUREMENT_device"), "Fake");
  // The model follows readings of little noise closely.
  const double mean = std::stod(meta.at("ACCURACY_dE76_avg"));
  EXPECT_GT(mean, 0.0);
  EXPECT_LT(mean, 1.0);
  EXPECT_LE(mean, std::stod(meta.at("ACCURACY_dE76_rms")));
  EXPECT_LE(std::stod(meta.at("ACCURACY_dE76_rms")), std::stod(meta.at("ACCURACY_dE76_max")));
}

TEST(IccProvenance, WithoutMeasurementsOnlyWhatIsKnown) {
  const Calibration calibration = lutorix_test::FixtureCalibration();
  const Handle h = Build(calibration.profiles.front(), nullptr, ProfileProvenance{});
  ASSERT_TRUE(h);
  for (const cmsTagSignature tag :
       {cmsSigLuminanceTag, cmsSigMediaBlackPointTag, cmsSigCharTargetTag, cmsSigCalibrationDateTimeTag}) {
    EXPECT_FALSE(cmsIsTag(h.get(), tag)) << std::hex << tag;
  }
  const auto meta = Metadata(h.get());
  EXPECT_EQ(meta.size(), 4u);
  EXPECT_EQ(meta.count("MEASUREMENT_device"), 0u);
  EXPECT_EQ(meta.count("ACCURACY_dE76_avg"), 0u);
}

}  // namespace
}  // namespace lutorix
