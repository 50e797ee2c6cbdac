#include "export/native_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "export/profile_target.h"
#include "input/measurement_checks.h"
#include "model/measurement_smoothing.h"
#include "model/monotone_curve.h"
#include "model/panel_model.h"
#include "refine/grey_solver.h"

namespace lutorix {

namespace {

constexpr int kToneLength = 256;

// What the measurement checks accept at full drive: a wide-gamut primary may
// be measured a little beyond the diagram's edge.
bool ValidChromaticity(float x, float y) {
  return std::isfinite(x) && y > 0.0f && DistanceBeyondDiagram(x, y) <= kDiagramAllowance;
}

[[nodiscard]] bool NoLight(Failure& failure, int channel, const std::string& source) {
  const char* const names[3] = {"red", "green", "blue"};
  return failure.Set(std::string("no light from the ") + names[channel] + " primary at full drive",
                     source);
}

// The CIE 1976 difference of each reading the model was fitted to from the
// model's prediction of it, in L*a*b* relative to the model's native white.
void ModelAccuracy(const PanelModel& model, NativePanel* panel) {
  static const ColorTriple kRampDrive[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};  // by PanelRamp
  const double full = model.FullLevel();
  const ColorTriple white = model.PredictXyz({full, full, full});
  const PanelMeasurements& readings = model.readings();
  std::vector<double> differences;
  const auto add = [&](const Xyy& reading, const ColorTriple& drive) {
    const ColorTriple a = XyzToLab(XyyToXyz(reading), white);
    const ColorTriple b = XyzToLab(model.PredictXyz(drive), white);
    differences.push_back(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                    (a[2] - b[2]) * (a[2] - b[2])));
  };
  add(readings.black, {0, 0, 0});
  for (std::size_t r = 0; r < 4; ++r) {
    for (std::size_t i = 0; i < readings.ramps[r].size(); ++i) {
      const double level = readings.levels[i + 1];
      add(readings.ramps[r][i], {kRampDrive[r][0] * level, kRampDrive[r][1] * level, kRampDrive[r][2] * level});
    }
  }
  double sum = 0, squares = 0, largest = 0;
  for (const double d : differences) {
    sum += d;
    squares += d * d;
    largest = std::max(largest, d);
  }
  const double n = static_cast<double>(differences.size());
  panel->accuracyMean = sum / n;
  panel->accuracyMax = largest;
  panel->accuracyRms = std::sqrt(squares / n);
}

}  // namespace

std::vector<double> ToneCurveThrough(const Curve& knots) {
  // Knots clamped to 0..1 and made non-decreasing: measurement noise must not
  // fold the curve back.
  std::vector<MonotoneCurve::Knot> k;
  double floor = 0.0;
  for (const CurvePoint& p : knots) {
    if (!k.empty() && p.x <= k.back().x) continue;
    floor = std::max(floor, std::clamp(p.y, 0.0, 1.0));
    k.push_back({p.x, floor});
  }
  std::vector<double> tone(kToneLength, 0.0);
  if (k.size() < 2) return tone;
  const MonotoneCurve curve(std::move(k));
  for (int level = 0; level < kToneLength; ++level) {
    tone[level] = std::clamp(curve.Value(static_cast<double>(level)), 0.0, 1.0);
    if (level > 0) tone[level] = std::max(tone[level], tone[level - 1]);
  }
  return tone;
}

bool NativePanelFromMeasurements(Failure& failure, const LevelScale& scale,
                                 const Measurements& tables, const std::string& source,
                                 const std::array<Ramp, 3>* ramps, NativePanel* panel,
                                 const PanelMeasurements* measured) {
  const Curve* lumas[3] = {&tables.lumaRed, &tables.lumaGreen, &tables.lumaBlue};
  if (tables.chromaticities.size() != kLevelCount)
    return failure.Set("incomplete measurements", source);
  const Chromaticities& top = tables.chromaticities.back();
  if (!ValidChromaticity(top.Rx, top.Ry) || !ValidChromaticity(top.Gx, top.Gy) ||
      !ValidChromaticity(top.Bx, top.By) || !ValidChromaticity(top.Wx, top.Wy)) {
    return failure.Set("measured chromaticity out of range", source);
  }
  for (int c = 0; c < 3; ++c) {
    const Curve& luma = *lumas[c];
    if (luma.size() != static_cast<std::size_t>(kLevelCount)) {
      return failure.Set("incomplete measurements", source);
    }
    const double span = luma.back().y - luma.front().y;
    if (!std::isfinite(span) || !(span > 0.0)) return NoLight(failure, c, source);
  }
  // The panel model --refine inverts and the report predicts with, fitted to
  // the measurements with their noise in mind.
  PanelMeasurements fromTables;
  if (measured == nullptr) {
    if (!MeasurementsFromTables(failure, scale, tables, &fromTables)) return false;
    measured = &fromTables;
  }
  PanelModel model;
  if (!BuildFittedModel(failure, *measured, &model)) return false;
  const double full = model.FullLevel();
  const auto drive = [&](int c, int level) {
    return ramps == nullptr ? full * level / 255.0 : full * (*ramps)[c][level] / 65535.0;
  };
  const ColorTriple black = model.BlackXyz();
  // Each primary's light above the black at full input, and their sum: the
  // matrix of the profile, its white the sum of its colorants.
  ColorTriple white{};
  float xy[3][2];
  for (int c = 0; c < 3; ++c) {
    const ColorTriple xyz = model.ChannelXyz(c, drive(c, 255));
    ColorTriple added{};
    for (int i = 0; i < 3; ++i) {
      added[i] = xyz[i] - black[i];
      white[i] += added[i];
    }
    const double sum = added[0] + added[1] + added[2];
    if (!(added[1] > 0.0) || !(sum > 0.0)) return NoLight(failure, c, source);
    xy[c][0] = static_cast<float>(added[0] / sum);
    xy[c][1] = static_cast<float>(added[1] / sum);
  }
  const double whiteSum = white[0] + white[1] + white[2];
  panel->gamut = {xy[0][0], xy[0][1], xy[1][0], xy[1][1], xy[2][0], xy[2][1],
                  static_cast<float>(white[0] / whiteSum), static_cast<float>(white[1] / whiteSum)};
  for (int c = 0; c < 3; ++c) {
    const double span = model.Luminance(c, drive(c, 255)) - black[1];
    if (!(span > 0.0)) return NoLight(failure, c, source);
    Curve knots;
    for (int level = 0; level <= 255; ++level) {
      knots.push_back(
          {static_cast<double>(level), (model.Luminance(c, drive(c, level)) - black[1]) / span});
    }
    panel->tone[c] = ToneCurveThrough(knots);
  }
  panel->white = model.PredictXyz({drive(0, 255), drive(1, 255), drive(2, 255)});
  panel->black = model.PredictXyz({drive(0, 0), drive(1, 0), drive(2, 0)});
  ModelAccuracy(model, panel);
  return true;
}

}  // namespace lutorix
