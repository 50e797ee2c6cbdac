// gm_1.ini printed from a CT.dat image: the native gamut, the identifier, the
// matrices, the A coefficients and the ramps come from the image; the white
// lines and the profile-data bodies are fixed text.
#include <cstring>

#include "calibration/calibration_file.h"
#include "calibration/ini_blocks.h"
#include "calibration/profile_table.h"
#include "calibration/text_format.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

std::string NativeGamutSection(const uint8_t* image) {
  double v[8];
  for (int k = 0; k < 8; ++k) {
    v[k] = LoadLEFloat32(image + kHeaderNativeGamut + 4 * static_cast<std::size_t>(k));
  }
  return FormatText(
      "[NativeGamut]\nRx= %6.4f\nRy= %6.4f\nGx= %6.4f\nGy= %6.4f\nBx= %6.4f\nBy= %6.4f\n"
      "Wx= %6.4f\nWy= %6.4f\n\n",
      v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

// The identifier ends at its first NUL or at the end of its 50-byte field,
// whichever comes first: an image from elsewhere need not hold a terminator.
std::string DisplaySection(const uint8_t* image) {
  const char* field = reinterpret_cast<const char*>(image + kHeaderPnpId);
  const void* end = std::memchr(field, 0, kPnpIdSize);
  const std::size_t length =
      end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : kPnpIdSize;
  return "[Display]\nPNPID=" + std::string(field, length) + "\nUpdated=1\n\n";
}

std::string ProfileListSection(const char* header, std::size_t profileCount) {
  std::string text = header;
  for (std::size_t p = 0; p < profileCount; ++p) {
    text += FormatText("Type[%d]=%s\n", static_cast<int>(p), kProfiles[p].name);
  }
  return text + "\n";
}

std::string MatrixSection(const char* name, const uint8_t* record) {
  double m[3][3];
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      m[row][column] = LoadLEFloat64(record + MatrixOffset(row, column));
    }
  }
  auto a = [record](int k, int c) { return LoadLEInt32(record + CoefficientOffset(k, c)); };
  // Keys Rx Ry Rz are the matrix's first column, Gx.. the second, Bx.. the third.
  const std::string values = FormatText(
      "Rx=%6.4f\nRy=%6.4f\nRz=%6.4f\nGx=%6.4f\nGy=%6.4f\nGz=%6.4f\nBx=%6.4f\nBy=%6.4f\n"
      "Bz=%6.4f\nA0[0]=%d\nA1[0]=%d\nA2[0]=%d\nA3[0]=%d\nA0[1]=%d\nA1[1]=%d\nA2[1]=%d\n"
      "A3[1]=%d\nA0[2]=%d\nA1[2]=%d\nA2[2]=%d\nA3[2]=%d\n",
      m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2], a(0, 0),
      a(1, 0), a(2, 0), a(3, 0), a(0, 1), a(1, 1), a(2, 1), a(3, 1), a(0, 2), a(1, 2), a(2, 2),
      a(3, 2));
  return std::string("[Matrix_") + name + "]\n" + values + kMatrixWhiteLines + "\n";
}

void AppendGammaRampSection(std::string& text, const char* name, const uint8_t* record) {
  text += "[GammaRamp_";
  text += name;
  text += "]\n";
  for (int c = 0; c < 3; ++c) {
    const uint8_t* ramp = record + RampOffset(c);
    for (std::size_t n = 0; n < kRampLength; ++n) {
      AppendRampLine(text, c, n, LoadLE16(ramp + 2 * n));
    }
  }
  text += "\n";
}

// Some 12 kB a profile, nearly all of it ramp lines; reserved at once, so the
// text is not copied as it grows.
constexpr std::size_t kTextPerProfile = 14 * 1024;

[[nodiscard]] bool WriteIniFromImageProfiles(Failure& failure, const uint8_t* image,
                                             const std::string& path, std::size_t profileCount) {
  const std::string target = path.empty() ? std::string(kDefaultIniName) : path;
  if (const FileResult written = ReplaceTextFile(target, IniTextFromImage(image, profileCount));
      !written) {
    return failure.Set(written.With("cannot write gm_1.ini"), target);
  }
  return true;
}

}  // namespace

std::string IniTextFromImage(const uint8_t* image, std::size_t profileCount) {
  std::string text;
  text.reserve(kTextPerProfile * (profileCount + 1));
  text += NativeGamutSection(image);
  text += DisplaySection(image);
  for (const char* header : {"[Gamuts]\n", "[ColorProfileTypes]\n", "[GammaRamps]\n"}) {
    text += ProfileListSection(header, profileCount);
  }
  for (std::size_t p = 0; p < profileCount; ++p) {
    const char* name = kProfiles[p].name;
    const uint8_t* record = image + RecordOffset(p);
    text += MatrixSection(name, record);
    text += "[ColorProfileData_";
    text += name;
    text += "]\n";
    text += kProfileDataHead;
    text += "Type=0\n\n";
    AppendGammaRampSection(text, name, record);
    text += "\n\n";
  }
  return text;
}

bool CCalibrationFile::WriteIniFromImage(const uint8_t* source, std::string path) {
  return WriteIniFromImageProfiles(failure, source, path, kBasicProfileCount);
}

bool KavexCalibrationFile::WriteIniFromImage(const uint8_t* source, std::string path) {
  return WriteIniFromImageProfiles(failure, source, path, kKavexProfileCount);
}

}  // namespace lutorix
