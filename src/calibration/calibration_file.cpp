#include "calibration/calibration_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calibration/profile_table.h"
#include "calibration/text_format.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

// A ramp value truncated toward zero to int32. The computations deliver
// values within 0..65535; anything else (not a number, or beyond int32) is
// clamped first so that the conversion is always defined.
int32_t TruncateToInt32(double y) {
  if (std::isnan(y)) return 0;
  if (y >= 2147483647.0) return INT32_MAX;
  if (y <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(y);
}

// A ramp entry of the image: the low 16 bits of the value.
uint16_t Low16(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v)); }

// Bytes matrix .. Type of a record as Reset fills every profile: the identity
// matrix and the sRGB encoding parameters (see the record's field list).
void FillDefaultRecordTail(uint8_t* tail) {
  auto at = [tail](std::size_t recordOffset) { return tail + (recordOffset - kRecordTailBegin); };
  std::memset(tail, 0, kRecordTailEnd - kRecordTailBegin);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      StoreLEFloat64(at(MatrixOffset(row, column)), row == column ? 1.0 : 0.0);
    }
  }
  // Threshold 0.0031308 x 10^7, slope 12.92 x 1000, offset 0.055 x 1000,
  // exponent 2.4 x 1000.
  const int32_t coefficients[4] = {31308, 12920, 55, 2400};
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 3; ++c) StoreLEInt32(at(CoefficientOffset(k, c)), coefficients[k]);
  }
  StoreLEFloat64(at(kRecordWx), 0.95076);
  StoreLEFloat64(at(kRecordWy), 1.0);
  StoreLEFloat64(at(kRecordWz), 1.088754);
  // Wp_Off*, cbSize: zero. Chromaticities with 16 fraction bits, the sRGB
  // curve's parameters with 10.
  const std::pair<std::size_t, int32_t> fields[] = {
      {kRecordWhtLuminance, 200}, {kRecordWhtX, 20513},   {kRecordWhtY, 21561},
      {kRecordRedX, 41943},       {kRecordRedY, 21627},   {kRecordGreenX, 19661},
      {kRecordGreenY, 39322},     {kRecordBlueX, 9830},   {kRecordBlueY, 3932},
      {kRecordGamaA0, 41},        {kRecordGamaA1, 13230}, {kRecordGamaA2, 56},
      {kRecordGamaA3, 2458},      {kRecordType, 0},
  };
  for (const auto& field : fields) StoreLEInt32(at(field.first), field.second);
}

}  // namespace

CCalibrationFile::CCalibrationFile(LevelScale levels) : scale(levels) {
  ResetProfiles(kBasicProfileCount);
}

void CCalibrationFile::Reset() { ResetProfiles(kBasicProfileCount); }

KavexCalibrationFile::KavexCalibrationFile(LevelScale levels)
    : CCalibrationFile(ResetByDerivedClass{}, levels) {
  KavexCalibrationFile::Reset();
}

void KavexCalibrationFile::Reset() {
  ResetProfiles(kKavexProfileCount);
  StoreLEInt32(image.data() + kHeaderVariant, 2);
}

void CCalibrationFile::ResetProfiles(std::size_t profileCount) {
  image.fill(0);
  typeLines.clear();
  for (auto& values : rampValues) values.clear();
  sectionHeaders.clear();
  profileNames.clear();
  FillDefaultRecordTail(defaultRecordTail);

  for (std::size_t p = 0; p < profileCount; ++p) profileNames.push_back(kProfiles[p].name);
  for (std::size_t p = 0; p < profileCount; ++p) {
    uint8_t* record = image.data() + RecordOffset(p);
    const std::size_t length = std::strlen(kProfiles[p].name);  // names fit with a terminator
    std::memcpy(record + kRecordName, kProfiles[p].name, length);
    std::memcpy(record + kRecordAltName, kProfiles[p].name, length);
    std::memcpy(record + kRecordTailBegin, defaultRecordTail, sizeof defaultRecordTail);
    StoreLEInt32(record + kRecordSrc, 2);
    StoreLEInt32(record + kRecordOut, 3);
    StoreLEInt32(record + kRecordType, kProfiles[p].type);
  }

  for (const char* header : {"[NativeGamut]\n", "[Display]\n", "[Gamuts]\n",
                             "[ColorProfileTypes]\n", "[GammaRamps]\n"}) {
    sectionHeaders.push_back(header);
  }
  for (std::size_t p = 0; p < profileCount; ++p) {
    const std::string& name = profileNames[p];
    sectionHeaders.push_back(FormatText("[Matrix_%s]\n", name.c_str()));
    sectionHeaders.push_back(FormatText("[ColorProfileData_%s]\n", name.c_str()));
    sectionHeaders.push_back(FormatText("[GammaRamp_%s]\n", name.c_str()));
    typeLines.push_back(FormatText("Type[%d]=%s\n", static_cast<int>(p), name.c_str()));
  }

  // The "Full" profile's identity ramp: the level quotient is truncated to a
  // whole step first (257 for 16-bit output, 2 in 7-bit mode).
  const int32_t step = TruncateToInt32(scale.outputMax / scale.inputMax);
  fullRampPoints.clear();
  fullRampPoints.reserve(kRampLength);
  for (int32_t i = 0; i < static_cast<int32_t>(kRampLength); ++i) {
    // Wraps like the image's 16-bit entries rather than overflow.
    fullRampPoints.emplace_back(
        i, static_cast<int32_t>(static_cast<uint32_t>(step) * static_cast<uint32_t>(i)));
  }
  uint8_t* full = image.data() + RecordOffset(kFullProfile);
  for (std::size_t n = 0; n < fullRampPoints.size(); ++n) {
    const int32_t v = fullRampPoints[n].second;
    for (int c = 0; c < 3; ++c) {
      rampValues[kFullRampList + static_cast<unsigned>(c)].push_back(v);
      StoreLE16(full + RampOffset(c) + 2 * n, Low16(v));
    }
  }
}

void CCalibrationFile::SetNativeGamut(const std::vector<Chromaticities>& records) {
  if (records.empty()) return;  // no measurement to take the gamut from
  const Chromaticities& last = records.back();
  const float values[8] = {last.Rx, last.Ry, last.Gx, last.Gy, last.Bx, last.By, last.Wx, last.Wy};
  const char* const keys[8] = {"Rx", "Ry", "Gx", "Gy", "Bx", "By", "Wx", "Wy"};
  nativeGamutText = sectionHeaders.empty() ? std::string("[NativeGamut]\n") : sectionHeaders[0];
  for (int k = 0; k < 8; ++k) {
    StoreLEFloat32(image.data() + kHeaderNativeGamut + 4 * static_cast<std::size_t>(k), values[k]);
    nativeGamutText += FormatText("%s=%7.4f\n", keys[k], static_cast<double>(values[k]));
  }
}

bool CCalibrationFile::SetRamp(unsigned rampIndex, const std::vector<CurvePoint>& points) {
  std::size_t profile = 0;
  int channel = 0;
  if (rampIndex >= kComputedRampCount || !FindRampOwner(rampIndex, &profile, &channel))
    return false;
  uint8_t* ramp = image.data() + RecordOffset(profile) + RampOffset(channel);
  rampValues[rampIndex].reserve(rampValues[rampIndex].size() + points.size());
  for (std::size_t n = 0; n < points.size(); ++n) {
    const int32_t v = TruncateToInt32(points[n].y);
    rampValues[rampIndex].push_back(v);
    // The image has room for 256 entries; the lines keep every point.
    if (n < kRampLength) StoreLE16(ramp + 2 * n, Low16(v));
  }
  return true;
}

void CCalibrationFile::SetDisplay(std::string id) {
  pnpId = id;
  displayText = (sectionHeaders.size() > 1 ? sectionHeaders[1] : std::string("[Display]\n")) +
                "PNPID=" + id + "\n" + "Updated=1\n";
  // At most 49 characters, so that the field always keeps a terminator.
  uint8_t* field = image.data() + kHeaderPnpId;
  std::memset(field, 0, kPnpIdSize);
  std::memcpy(field, id.data(), std::min(id.size(), kPnpIdSize - 1));
}

bool CCalibrationFile::SetHeaderComment(const std::string& text) {
  headerComment = text;
  return true;
}

bool CCalibrationFile::GetRampLines(unsigned profile, std::vector<std::string>& red,
                                    std::vector<std::string>& green,
                                    std::vector<std::string>& blue) {
  if (profile >= kKavexProfileCount) return false;
  red = RampLines(kProfiles[profile].rampList[0]);
  green = RampLines(kProfiles[profile].rampList[1]);
  blue = RampLines(kProfiles[profile].rampList[2]);
  return true;
}

void CCalibrationFile::ClearComputedRamps() {
  for (unsigned list = 0; list < kFullRampList; ++list) rampValues[list].clear();
}

std::vector<std::string> CCalibrationFile::RampLines(unsigned list) const {
  std::vector<std::string> lines;
  std::size_t profile = 0;
  int channel = 0;
  if (list >= kRampListCount || !FindRampOwner(list, &profile, &channel)) return lines;
  lines.reserve(rampValues[list].size());
  for (std::size_t n = 0; n < rampValues[list].size(); ++n) {
    lines.push_back(FormatRampLine(channel, n, rampValues[list][n]));
  }
  return lines;
}

bool CCalibrationFile::FileExists(const std::string& path) { return PathExists(path); }

bool CCalibrationFile::CopyImage(uint8_t* destination) const {
  std::memcpy(destination, image.data(), kCtDatImageSize);
  return true;
}

bool WriteCtDatBeside(Failure& failure, const CCalibrationFile& calibration,
                      const std::string& path) {
  CtDatImage image{};
  calibration.CopyImage(image.data());
  return WriteCtDatImage(failure, image, CompanionPath(path, "CT.dat"));
}

bool WriteCtDatAndIniBeside(Failure& failure, const CtDatImage& image, const std::string& iniText,
                            const std::string& path) {
  WriteTogether pair;
  const std::string ctDat = CompanionPath(path, "CT.dat");
  const std::string ini = CompanionPath(path, "gm_1.ini");
  if (!WriteCtDatImage(failure, image, ctDat)) return false;
  if (const FileResult written = ReplaceTextFile(ini, iniText); !written) {
    return failure.Set(written.With("cannot write gm_1.ini"), ini);
  }
  std::string failed;
  if (!pair.Commit(&failed)) {
    return failure.Set(failed == ctDat ? "cannot write CT.dat" : "cannot write gm_1.ini", failed);
  }
  return true;
}

}  // namespace lutorix
