#include "ini/ini_to_image.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "calibration/ct_dat_image.h"
#include "ini/calibration_ini_check.h"
#include "ini/ini_document.h"
#include "ini/ini_file.h"
#include "ini/ini_text.h"
#include "input/number_prefix.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "platform/profile_string.h"

namespace lutorix {

namespace {

struct KeyDefault {
  const char* key;
  const char* text;
};

// [NativeGamut], in the order of the header's nativeGamut floats.
const KeyDefault kNativeGamutKeys[] = {{"Rx", "0.6645"}, {"Ry", "0.3196"}, {"Gx", "0.2274"},
                                       {"Gy", "0.6690"}, {"Bx", "0.1426"}, {"By", "0.0706"},
                                       {"Wx", "0.3202"}, {"Wy", "0.3313"}};
const char kDefaultPnpId[] = "AUO12EF";

// [Matrix_<name>] in reading order. Key "Gy" is column G (green), row y.
struct MatrixKey {
  const char* key;
  const char* text;
  int row;
  int column;
};
const MatrixKey kMatrixKeys[] = {{"Rx", "1.0", 0, 0}, {"Ry", "0.0", 1, 0}, {"Rz", "0.0", 2, 0},
                                 {"Gx", "0.0", 0, 1}, {"Gy", "1.0", 1, 1}, {"Gz", "0.0", 2, 1},
                                 {"Bx", "0.0", 0, 2}, {"By", "0.0", 1, 2}, {"Bz", "1.0", 2, 2}};

// [ColorProfileData_<name>]: chromaticities in 1/65536, gama_A* in 1/1024
// (the sRGB white, primaries and curve parameters by default).
struct DataKey {
  const char* key;
  std::size_t offset;
  const char* text;
};
const DataKey kProfileDataKeys[] = {{"whtLuminance", kRecordWhtLuminance, "200"},
                                    {"whtX", kRecordWhtX, "20513"},
                                    {"whtY", kRecordWhtY, "21561"},
                                    {"redX", kRecordRedX, "41943"},
                                    {"redY", kRecordRedY, "21627"},
                                    {"greenX", kRecordGreenX, "19661"},
                                    {"greenY", kRecordGreenY, "39322"},
                                    {"blueX", kRecordBlueX, "9830"},
                                    {"blueY", kRecordBlueY, "3932"},
                                    {"gama_A0", kRecordGamaA0, "41"},
                                    {"gama_A1", kRecordGamaA1, "13230"},
                                    {"gama_A2", kRecordGamaA2, "56"},
                                    {"gama_A3", kRecordGamaA3, "2458"},
                                    {"Type", kRecordType, "0"}};

// A calibration INI of eight profiles is some 110 KB. A file many times that
// size is no calibration, and its parsed form would take memory in
// proportion.
constexpr int64_t kMaxIniFileSize = 1 << 20;

// Fixed for every record read from an INI file.
constexpr int32_t kSrc = 2;
constexpr int32_t kOut = 3;
constexpr int32_t kCoefficients[4] = {31308, 12920, 55, 2400};  // A0..A3, every channel
constexpr double kWhite[3] = {0.95076, 1.0, 1.088754};

const char* const kChannels[3] = {"Red", "Green", "Blue"};

std::string ReadText(CIniFile& ini, const std::string& section, const char* key,
                     const char* defaultText) {
  std::string value = defaultText;
  ini.GetString(section, key, value);
  return value;
}

void AppendDecimal(std::string& text, std::size_t n) {
  char digits[20];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// The integer prefix of `text` as an int32; 0 when it does not fit.
int32_t IntegerField(const std::string& text) {
  const long value = ParseIntegerPrefix(text);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return 0;
  }
  return static_cast<int32_t>(value);
}

// The characters of `text`, at most `width`, without a terminator.
void CopyText(const std::string& text, uint8_t* field, std::size_t width) {
  std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

// A native gamut value as the header's float32. A number beyond single
// precision reads as 0.0: as a float32 it would be an infinity.
float GamutValue(const std::string& text) {
  const double value = ParseDecimalPrefix(text);
  return std::fabs(value) > std::numeric_limits<float>::max() ? 0.0f : static_cast<float>(value);
}

void ReadHeader(CIniFile& ini, uint8_t* image) {
  for (std::size_t i = 0; i < 8; ++i) {
    const KeyDefault& k = kNativeGamutKeys[i];
    const float value = GamutValue(ReadText(ini, "NativeGamut", k.key, k.text));
    StoreLEFloat32(image + kHeaderNativeGamut + 4 * i, value);
  }
  CopyText(ReadText(ini, "Display", "PNPID", kDefaultPnpId), image + kHeaderPnpId, kPnpIdSize);
}

void ReadMatrix(CIniFile& ini, const std::string& name, uint8_t* record) {
  const std::string section = "Matrix_" + name;
  for (const MatrixKey& k : kMatrixKeys) {
    const double value = ParseDecimalPrefix(ReadText(ini, section, k.key, k.text));
    StoreLEFloat64(record + MatrixOffset(k.row, k.column), value);
  }
}

void StoreConstants(uint8_t* record) {
  StoreLEInt32(record + kRecordSrc, kSrc);
  StoreLEInt32(record + kRecordOut, kOut);
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 3; ++c) StoreLEInt32(record + CoefficientOffset(k, c), kCoefficients[k]);
  }
  StoreLEFloat64(record + kRecordWx, kWhite[0]);
  StoreLEFloat64(record + kRecordWy, kWhite[1]);
  StoreLEFloat64(record + kRecordWz, kWhite[2]);
  StoreLEFloat64(record + kRecordWpOffx, 0.0);
  StoreLEFloat64(record + kRecordWpOffy, 0.0);
  StoreLEFloat64(record + kRecordWpOffz, 0.0);
}

void ReadProfileData(CIniFile& ini, const std::string& name, uint8_t* record) {
  const std::string section = "ColorProfileData_" + name;
  // cbSize is read like every key, but the record's cbSize stays 0.
  ReadText(ini, section, "cbSize", "0");
  for (const DataKey& k : kProfileDataKeys) {
    StoreLEInt32(record + k.offset, IntegerField(ReadText(ini, section, k.key, k.text)));
  }
}

// Red[0..255], Green[..], Blue[..]. The text read last is the default of the
// next key, and the number read last is kept when a text is not a number, so
// a missing entry repeats the entry before it (0 at the start of a profile);
// of the files the readers take, only a 7-bit one may lack entries, those
// above 127, which are not used. Each entry is the low 16 bits of that
// number.
void ReadRamps(CIniFile& ini, const std::string& name, uint8_t* record) {
  const std::string section = "GammaRamp_" + name;
  std::string text;
  int carried = 0;
  std::string key;
  for (int c = 0; c < 3; ++c) {
    for (std::size_t j = 0; j < kRampLength; ++j) {
      // "Red[17]": made by hand, as printf would cost more than the lookup.
      key = kChannels[c];
      key += '[';
      AppendDecimal(key, j);
      key += ']';
      ini.GetString(section, key, text);
      TextToInt(text, &carried);
      StoreLE16(record + RampOffset(c) + 2 * j, static_cast<uint16_t>(carried & 0xFFFF));
    }
  }
}

void ReadProfile(CIniFile& ini, const std::string& name, uint8_t* record) {
  CopyText(name, record + kRecordName, kNameSize);
  CopyText(name, record + kRecordAltName, kNameSize);
  ReadMatrix(ini, name, record);
  StoreConstants(record);
  ReadProfileData(ini, name, record);
  ReadRamps(ini, name, record);
}

}  // namespace

std::optional<CtDatImage> ReadIniIntoCtImage(Failure& failure, std::string path) {
  const auto fail = [&failure, &path](const std::string& what) {
    failure.Set(what, path);
    return std::nullopt;
  };
  const std::unique_ptr<CIniFile> ini = OpenProfileIni(path);
  if (!ini) return fail("not a calibration INI file name");
  FileResult read;
  const int64_t size = FileSizeOf(path, &read);
  if (size < 0) return fail(read.With("cannot read INI file"));
  if (size > kMaxIniFileSize) {
    return fail("INI file too large (" + std::to_string(size) + " bytes, at most " +
                std::to_string(kMaxIniFileSize) + ")");
  }
  // What would be left to a default or bent is refused first.
  std::vector<uint8_t> bytes;
  read = ReadFilePrefix(path, kMaxIniFileSize, &bytes);
  if (!read) return fail(read.With("cannot read INI file"));
  const std::string refusal =
      CheckCalibrationIni(IniDocument(std::string(reinterpret_cast<const char*>(bytes.data()),
                                                  bytes.size())))
          .refusal;
  if (!refusal.empty()) return fail(refusal);
  // Some 6,200 keys, all from one version of the file.
  const profile::HeldIniFile held(path);
  CtDatImage image{};
  ReadHeader(*ini, image.data());
  std::vector<std::string> names;
  ini->GetSection("ColorProfileTypes", names);
  // Records exist for eight profiles; further names are ignored.
  for (std::size_t p = 0; p < names.size() && p < kProfileRecordCount; ++p) {
    ReadProfile(*ini, names[p], image.data() + RecordOffset(p));
  }
  return image;
}

}  // namespace lutorix
