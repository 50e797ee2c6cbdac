#include "driver/globals.h"

#include <cmath>
#include <cstring>

#include "core/profile_list.h"

namespace lutorix {

double g_InputLevelMax = 255.0;
double g_OutputLevelMax = 65535.0;
const double kLevelGrid8Bit[kLevelCount] = {0,   17,  34,  51,  68,  85,  102, 119,
                                            136, 153, 170, 187, 204, 221, 238, 255};
// The fifteenth entry is 118, not 119: the measured 7-bit levels.
const double kLevelGrid7Bit[kLevelCount] = {0,  9,  17, 26, 34,  43,  51,  60,
                                            68, 77, 85, 94, 102, 111, 118, 127};
const double* g_LevelGrid = kLevelGrid8Bit;
int g_RampRowCount = 15;

ColorTriple g_WhiteD50, g_WhiteD65, g_White9300K, g_White5600K, g_White4700K, g_White4400K,
    g_WhiteD65Copy;
std::map<int, ColorTriple> g_WhitePoints;

Curve g_LinearGridCurve, g_LinearFullCurve, g_SqrtCurve, g_Gamma22GridCurve;
std::vector<Curve> g_ControlCurves;

std::vector<double> g_MeasWhite, g_MeasRed, g_MeasGreen, g_MeasBlue;
Curve g_LumaWhite, g_LumaRed, g_LumaGreen, g_LumaBlue;
std::vector<Chromaticities> g_Chromaticities;

int16_t g_LevelCorrections[6][3][16];
int g_CorrectionMode = 0;

std::vector<Matrix3> g_LevelXyzToRgb;
std::map<int, std::array<ColorTriple, 3>> g_LevelBalance;
std::map<int, std::map<int, ColorTriple>> g_LevelBalanceByKey;
Curve g_SampledCurve;

std::vector<std::string> g_Arguments;
std::string g_PanelId;
int g_UseTemplate = 0;
uint8_t g_CtDatImage[kCtDatImageSize];
uint8_t g_CtDatInput[kCtDatImageSize];

Failure g_Failure;

namespace {

void ClearRunState() {
  g_RampRowCount = 15;
  g_WhitePoints.clear();
  g_LinearGridCurve.clear();
  g_LinearFullCurve.clear();
  g_SqrtCurve.clear();
  g_Gamma22GridCurve.clear();
  g_ControlCurves.clear();
  for (auto* table : {&g_MeasWhite, &g_MeasRed, &g_MeasGreen, &g_MeasBlue}) table->clear();
  for (auto* curve : {&g_LumaWhite, &g_LumaRed, &g_LumaGreen, &g_LumaBlue}) curve->clear();
  g_Chromaticities.clear();
  std::memset(g_LevelCorrections, 0, sizeof g_LevelCorrections);
  g_CorrectionMode = 0;
  g_LevelXyzToRgb.clear();
  g_LevelBalance.clear();
  g_LevelBalanceByKey.clear();
  g_SampledCurve.clear();
  g_PanelId.clear();
  g_UseTemplate = 0;
  std::memset(g_CtDatImage, 0, sizeof g_CtDatImage);
  std::memset(g_CtDatInput, 0, sizeof g_CtDatInput);
  g_Failure = Failure{};
}

void FillWhitePoints() {
  ColorTriple* whites[] = {&g_WhiteD50,   &g_WhiteD65,   &g_White9300K,  &g_White5600K,
                           &g_White4700K, &g_White4400K, &g_WhiteD65Copy};
  for (int key = 0; key < kWhiteKeyCount; ++key) {
    const double* white = ProfileOfWhiteKey(key)->white;
    *whites[key] = {white[0], white[1], white[2]};
    g_WhitePoints.emplace(key, *whites[key]);
  }
}

void FillReferenceCurves() {
  for (int k = 0; k < kLevelCount; ++k) {
    const double level = g_LevelGrid[k];
    // Quotient first: in 8-bit mode this is exactly 257 x level.
    g_LinearGridCurve.push_back({level, (g_OutputLevelMax / g_InputLevelMax) * level});
  }
  const int n = g_InputLevelMax == 127.0 ? 128 : 256;
  for (int i = 0; i < n; ++i) {
    g_LinearFullCurve.push_back({double(i), i / g_InputLevelMax * g_OutputLevelMax});
  }
  for (int i = 0; i < n; ++i) {
    // The square root passes through single precision before it is scaled.
    const float root = static_cast<float>(std::pow(i / g_InputLevelMax, 0.5));
    g_SqrtCurve.push_back({double(i), static_cast<double>(root) * g_OutputLevelMax});
  }
  std::size_t cursor = 0;
  for (std::size_t k = 0; k < g_SqrtCurve.size() && cursor < g_LinearGridCurve.size(); ++k) {
    if (static_cast<double>(k) == g_LinearGridCurve[cursor].x) {
      const double s = g_SqrtCurve[k].y;
      g_Gamma22GridCurve.push_back(
          {g_LinearGridCurve[cursor].x, std::pow(s / g_OutputLevelMax, 2.2) * g_OutputLevelMax});
      ++cursor;
    }
  }
  g_ControlCurves.assign(kCurveTypeCount, g_LinearGridCurve);
  for (int t = 18; t < kCurveTypeCount; ++t) g_ControlCurves[t] = g_Gamma22GridCurve;
}

}  // namespace

void ResetTables(bool sevenBit) {
  ClearRunState();
  FillWhitePoints();
  g_LevelGrid = kLevelGrid8Bit;
  g_InputLevelMax = 255.0;
  g_OutputLevelMax = 65535.0;
  if (sevenBit) {
    g_InputLevelMax = 127.0;
    g_OutputLevelMax = 255.0;
    g_LevelGrid = kLevelGrid7Bit;
  }
  FillReferenceCurves();
}

bool Fail(const std::string& what, const std::string& subject) {
  g_Failure = Failure{what, subject};
  return false;
}

}  // namespace lutorix
