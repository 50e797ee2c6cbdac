// The program's working data: the level scale and grid, the reference white
// points and curves, the measurement tables the readers fill, the control
// curves the computations adjust, the level corrections and the CT.dat
// images. Every table is filled once per run by ResetTables (the constant
// ones) and by the run's reader and computation (the rest).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lutorix {

// (drive level, value): the value is a ramp entry 0..g_OutputLevelMax or a
// measured luminance in cd/m2. A curve holds its points in ascending level.
struct CurvePoint {
  double x;
  double y;
};
using Curve = std::vector<CurvePoint>;

// CIE xy chromaticities of the red, green, blue and grey measurements at one
// grid level, in single precision as the binary formats keep them.
struct Chromaticities {
  float Rx, Ry, Gx, Gy, Bx, By, Wx, Wy;
};

// Three doubles: an XYZ white (Y = 1) or an RGB triple (R, G, B).
using ColorTriple = std::array<double, 3>;

// A 3x3 matrix, row-major: m0 m1 m2 / m3 m4 m5 / m6 m7 m8.
using Matrix3 = std::array<double, 9>;

constexpr int kLevelCount = 16;
constexpr int kCurveTypeCount = 21;
constexpr std::size_t kCtDatImageSize = 18342;

// Level scale and grid.
extern double g_InputLevelMax;   // 255, or 127 in 7-bit mode
extern double g_OutputLevelMax;  // 65535, or 255 in 7-bit mode
extern const double kLevelGrid8Bit[kLevelCount];
extern const double kLevelGrid7Bit[kLevelCount];
extern const double* g_LevelGrid;
extern int g_RampRowCount;

// Reference whites (XYZ with Y = 1), keys 0..6 in g_WhitePoints.
extern ColorTriple g_WhiteD50, g_WhiteD65, g_White9300K, g_White5600K, g_White4700K,
    g_White4400K, g_WhiteD65Copy;
extern std::map<int, ColorTriple> g_WhitePoints;

// Reference curves and the 21 control curves (index = curve type).
extern Curve g_LinearGridCurve, g_LinearFullCurve, g_SqrtCurve, g_Gamma22GridCurve;
extern std::vector<Curve> g_ControlCurves;

// Measurement tables: x, y, Y per row, row 0 black, 48 values when complete.
extern std::vector<double> g_MeasWhite, g_MeasRed, g_MeasGreen, g_MeasBlue;
extern Curve g_LumaWhite, g_LumaRed, g_LumaGreen, g_LumaBlue;
extern std::vector<Chromaticities> g_Chromaticities;

// Per-level corrections in thousandths: [white-point key][channel][value].
extern int16_t g_LevelCorrections[6][3][16];
extern int g_CorrectionMode;  // 0: no table loaded; 1 or 2: a table was loaded

// Level tables of the computations: one entry per chromaticity record after
// the first (entry k belongs to grid level k + 1).
extern std::vector<Matrix3> g_LevelXyzToRgb;
extern std::map<int, std::array<ColorTriple, 3>> g_LevelBalance;
extern std::map<int, std::map<int, ColorTriple>> g_LevelBalanceByKey;
extern Curve g_SampledCurve;

// Command line, panel, source state and the two CT.dat images.
extern std::vector<std::string> g_Arguments;
extern std::string g_PanelId;
extern int g_UseTemplate;
extern uint8_t g_CtDatImage[kCtDatImageSize];
extern uint8_t g_CtDatInput[kCtDatImageSize];

// Empties every table and fills the constant ones (white points, level grid,
// reference and control curves), in 7-bit mode when asked. The program calls
// it once per run; tests call it for fresh state.
void ResetTables(bool sevenBit);

// What the last failed step could not do, for the driver to report:
// `what` says what failed, `subject` names the path or value.
struct Failure {
  std::string what;
  std::string subject;
};
extern Failure g_Failure;

// Records a failure and returns false, so readers can `return Fail(...)`.
bool Fail(const std::string& what, const std::string& subject);

}  // namespace lutorix
