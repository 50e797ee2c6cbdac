// The ICC export through LittleCMS.
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/icc_profile.h"
#include "export/profile_target.h"

namespace lutorix {

namespace {

constexpr double kIccVersion = 2.4;

// The header's primary platform (offset 40, four characters). LittleCMS
// writes the platform it was built for, so the same profile would differ
// between the Linux and the Windows build; the calibrations are made for a
// Windows display component, so both write Microsoft's signature.
constexpr std::size_t kPlatformOffset = 40;
constexpr char kPlatform[4] = {'M', 'S', 'F', 'T'};

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// Three tone curves, freed together.
struct CurveTriple {
  cmsToneCurve* curve[3] = {nullptr, nullptr, nullptr};
  ~CurveTriple() {
    for (cmsToneCurve* c : curve) {
      if (c != nullptr) cmsFreeToneCurve(c);
    }
  }
  bool complete() const { return curve[0] && curve[1] && curve[2]; }
};

bool WriteText(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text) {
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  if (mlu == nullptr) return false;
  const bool ok = cmsMLUsetASCII(mlu, "en", "US", text.c_str()) && cmsWriteTag(profile, tag, mlu);
  cmsMLUfree(mlu);
  return ok;
}

cmsCIExyY XyOf(const ColorTriple& xyz) {
  const double sum = xyz[0] + xyz[1] + xyz[2];
  return {xyz[0] / sum, xyz[1] / sum, 1.0};
}

// The matrix-shaper part. With the panel `calibrated` (its light with the
// ramps loaded): its white, primaries and tone curves. Without it: the
// profile's target white and tone on sRGB primaries, what the ramps aim at.
ProfileHandle BuildBaseProfile(const Calibration& calibration, const CalibrationProfile& profile,
                               const NativePanel* calibrated) {
  CurveTriple tone;
  cmsCIExyY white;
  cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  if (calibrated == nullptr) {
    const Chromaticities& native = calibration.nativeGamut;
    const ProfileTarget target = TargetOfProfile(profile.name, native.Wx, native.Wy);
    white = XyOf(target.white);
    for (cmsToneCurve*& curve : tone.curve) curve = cmsBuildGamma(nullptr, target.exponent);
  } else {
    const Chromaticities& g = calibrated->gamut;
    white = {g.Wx, g.Wy, 1.0};
    primaries = {{g.Rx, g.Ry, 1.0}, {g.Gx, g.Gy, 1.0}, {g.Bx, g.By, 1.0}};
    for (int c = 0; c < 3; ++c) {
      std::vector<cmsUInt16Number> table;
      for (const double v : calibrated->tone[c])
        table.push_back(static_cast<cmsUInt16Number>(v * 65535.0 + 0.5));
      tone.curve[c] = cmsBuildTabulatedToneCurve16(
          nullptr, static_cast<cmsUInt32Number>(table.size()), table.data());
    }
  }
  if (!tone.complete()) return nullptr;
  return ProfileHandle(cmsCreateRGBProfile(&white, &primaries, tone.curve));
}

bool AddCalibrationTags(cmsHPROFILE h, const Calibration& calibration,
                        const CalibrationProfile& profile, const NativePanel* calibrated) {
  CurveTriple vcgt;
  for (int c = 0; c < 3; ++c) {
    vcgt.curve[c] = cmsBuildTabulatedToneCurve16(nullptr, 256, profile.ramps[c].data());
  }
  // Version 2: the media white point is the display's own white, not D50.
  const Chromaticities& native = calibration.nativeGamut;
  ColorTriple white = TargetOfProfile(profile.name, native.Wx, native.Wy).white;
  if (calibrated != nullptr) XyToXyz(calibrated->gamut.Wx, calibrated->gamut.Wy, &white);
  const cmsCIEXYZ mediaWhite = {white[0], white[1], white[2]};
  const std::string panel = calibration.identifier.empty() ? "" : calibration.identifier + " ";
  const std::string description = "Lutorix " + panel + profile.name;
  return vcgt.complete() && cmsWriteTag(h, cmsSigVcgtTag, vcgt.curve) &&
         cmsWriteTag(h, cmsSigMediaWhitePointTag, &mediaWhite) &&
         WriteText(h, cmsSigProfileDescriptionTag, description) &&
         WriteText(h, cmsSigCopyrightTag, "No copyright, use freely");
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string Decimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The metadata dictionary, with the keys colord reads from its profiles.
bool WriteMetadata(cmsHPROFILE h, const Calibration& calibration, const NativePanel* calibrated,
                   const ProfileProvenance& provenance) {
  std::vector<std::pair<std::string, std::string>> entries = {
      {"CMF_product", "Lutorix"}, {"CMF_binary", "lutorix"}, {"DATA_source", "calib"}};
  if (!calibration.identifier.empty()) entries.push_back({"MAPPING_device_id", calibration.identifier});
  if (!provenance.instrument.empty()) entries.push_back({"MEASUREMENT_device", provenance.instrument});
  if (calibrated != nullptr) {
    entries.push_back({"ACCURACY_dE76_avg", Decimals(calibrated->accuracyMean)});
    entries.push_back({"ACCURACY_dE76_max", Decimals(calibrated->accuracyMax)});
    entries.push_back({"ACCURACY_dE76_rms", Decimals(calibrated->accuracyRms)});
  }
  cmsHANDLE dict = cmsDictAlloc(nullptr);
  if (dict == nullptr) return false;
  bool ok = true;
  for (const auto& [name, value] : entries) {
    // Text of the file's own bytes, ASCII or not, goes through as it is.
    ok = ok && cmsDictAddEntry(dict, Wide(name).c_str(), Wide(value).c_str(), nullptr, nullptr);
  }
  ok = ok && cmsWriteTag(h, cmsSigMetaTag, dict);
  cmsDictFree(dict);
  return ok;
}

// What a colour-managed system reads beside the display's description: the
// white's luminance and the black point (with measurements), the
// measurements themselves, when the calibration was made, the metadata.
bool AddProvenanceTags(cmsHPROFILE h, const Calibration& calibration, const NativePanel* calibrated,
                       const ProfileProvenance& provenance) {
  if (calibrated != nullptr) {
    const ColorTriple& white = calibrated->white;
    const ColorTriple& black = calibrated->black;
    const cmsCIEXYZ luminance = {white[0], white[1], white[2]};
    const cmsCIEXYZ blackPoint = {std::max(0.0, black[0] / white[1]), std::max(0.0, black[1] / white[1]),
                                  std::max(0.0, black[2] / white[1])};
    if (!(white[1] > 0) || !cmsWriteTag(h, cmsSigLuminanceTag, &luminance) ||
        !cmsWriteTag(h, cmsSigMediaBlackPointTag, &blackPoint)) {
      return false;
    }
  }
  if (!provenance.measurements.empty() && !WriteText(h, cmsSigCharTargetTag, provenance.measurements)) {
    return false;
  }
  if (provenance.calibrationTimeKnown) {
    std::tm time = provenance.calibrationTime;
    if (!cmsWriteTag(h, cmsSigCalibrationDateTimeTag, &time)) return false;
  }
  return WriteMetadata(h, calibration, calibrated, provenance);
}

}  // namespace

bool IccExportAvailable() { return true; }

bool BuildIccProfile(Failure& failure, const Calibration& calibration,
                     const CalibrationProfile& profile, const NativePanel* native,
                     const ProfileProvenance& provenance, std::vector<uint8_t>* bytes) {
  const ProfileHandle h = BuildBaseProfile(calibration, profile, native);
  if (!h) return failure.Set("cannot build ICC profile", profile.name);
  cmsSetProfileVersion(h.get(), kIccVersion);
  cmsSetDeviceClass(h.get(), cmsSigDisplayClass);
  cmsUInt32Number size = 0;
  if (!AddCalibrationTags(h.get(), calibration, profile, native) ||
      !AddProvenanceTags(h.get(), calibration, native, provenance) ||
      !cmsSaveProfileToMem(h.get(), nullptr, &size) || size == 0) {
    return failure.Set("cannot build ICC profile", profile.name);
  }
  bytes->assign(size, 0);
  if (!cmsSaveProfileToMem(h.get(), bytes->data(), &size)) {
    return failure.Set("cannot build ICC profile", profile.name);
  }
  bytes->resize(size);
  std::copy(std::begin(kPlatform), std::end(kPlatform), bytes->begin() + kPlatformOffset);
  return true;
}

}  // namespace lutorix
