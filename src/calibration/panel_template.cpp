// The built-in reference panel "VAR508O", delivered when no measurement file
// exists: its gm_1.ini text and its CT.dat content.
#include "calibration/calibration_file.h"
#include "calibration/ini_blocks.h"
#include "calibration/profile_table.h"
#include "calibration/template_ramps.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

constexpr const char* kTemplatePnpId = "VAR508O";

// Native chromaticities Rx, Ry, Gx, Gy, Bx, By, Wx, Wy.
constexpr float kTemplateGamut[8] = {0.6476f, 0.3326f, 0.3161f, 0.6151f,
                                     0.1516f, 0.0488f, 0.3039f, 0.3189f};

// The template's text: what WriteIni composes for a five-profile calibration
// of the reference panel, ending after the last Blue line (no empty line).
// The "Full" ramps are the 16-bit identity whatever the level mode.
std::string TemplateText() {
  CCalibrationFile panel;
  const Chromaticities gamut{kTemplateGamut[0], kTemplateGamut[1], kTemplateGamut[2],
                             kTemplateGamut[3], kTemplateGamut[4], kTemplateGamut[5],
                             kTemplateGamut[6], kTemplateGamut[7]};
  panel.SetNativeGamut({gamut});
  panel.SetDisplay(kTemplatePnpId);
  for (std::size_t p = 0; p < kBasicProfileCount; ++p) {
    for (int c = 0; c < 3; ++c) {
      auto& values = panel.rampValues[kProfiles[p].rampList[c]];
      values.clear();
      for (std::size_t n = 0; n < kRampLength; ++n) {
        values.push_back(p < kTemplateRecordCount ? kTemplateRamps[p][c][n]
                                                  : static_cast<int32_t>(257 * n));
      }
    }
  }
  panel.ComposeIni();
  std::string text = panel.iniText;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

bool CCalibrationFile::WriteTemplateIni(const std::string& path) {
  iniText = TemplateText();
  const std::string target = path.empty() ? std::string(kDefaultIniName) : path;
  if (const FileResult written = ReplaceTextFile(target, iniText); !written)
    return Fail(written.With("cannot write gm_1.ini"), target);
  return true;
}

bool CCalibrationFile::LoadTemplateImage() {
  SetDisplay(kTemplatePnpId);
  for (int k = 0; k < 8; ++k) {
    StoreLEFloat32(image.data() + kHeaderNativeGamut + 4 * static_cast<std::size_t>(k),
                   kTemplateGamut[k]);
  }
  for (std::size_t p = 0; p < kTemplateRecordCount; ++p) {
    uint8_t* record = image.data() + RecordOffset(p);
    for (int c = 0; c < 3; ++c) {
      for (std::size_t n = 0; n < kRampLength; ++n) {
        StoreLE16(record + RampOffset(c) + 2 * n, kTemplateRamps[p][c][n]);
      }
    }
  }
  return true;
}

}  // namespace lutorix
