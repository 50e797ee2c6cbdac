#include "model/panel_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace lutorix {

namespace {

const char* const kRampNames[4] = {"red ramp", "green ramp", "blue ramp", "grey ramp"};

std::string LevelText(double level) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", level);
  return text;
}

// The reading of `channel` at level index k (0 is the black).
const Xyy& ReadingAt(const PanelMeasurements& m, int channel, std::size_t k) {
  return k == 0 ? m.black : m.ramps[static_cast<std::size_t>(channel)][k - 1];
}

// `where` names the reading; it is called only for a failure, so that the
// check of the 1,000 readings of a smoothed panel composes no text.
template <typename Where>
[[nodiscard]] bool CheckReading(Failure& failure, const Xyy& r, const Where& where) {
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.Y)) {
    return failure.Set("measurement is not a finite number", where());
  }
  // Near black an instrument's noise may leave Y a little below zero and the
  // chromaticity anywhere, even off the diagram: such readings are what the
  // panel gave, and the fit weighs them by their noise. A reading with light
  // needs a chromaticity.
  if (r.Y > kReadingWithLight && r.y <= 0) {
    return failure.Set("measurement has no usable chromaticity", where());
  }
  return true;
}

[[nodiscard]] bool CheckMeasurements(Failure& failure, const PanelMeasurements& m) {
  const std::vector<double>& levels = m.levels;
  if (levels.size() < 2)
    return failure.Set("too few measured levels", std::to_string(levels.size()));
  for (std::size_t k = 0; k < levels.size(); ++k) {
    if (!std::isfinite(levels[k]) || (k > 0 && !(levels[k] > levels[k - 1]))) {
      return failure.Set("measured levels are not ascending", LevelText(levels[k]));
    }
  }
  if (!CheckReading(failure, m.black, [] { return std::string("black"); })) return false;
  for (int t = 0; t < 4; ++t) {
    const std::vector<Xyy>& ramp = m.ramps[static_cast<std::size_t>(t)];
    if (ramp.size() + 1 != levels.size()) {
      return failure.Set("measurement ramp has the wrong number of levels",
                         std::string(kRampNames[t]) + ": " + std::to_string(ramp.size()));
    }
    for (std::size_t k = 0; k < ramp.size(); ++k) {
      const auto where = [&] {
        return std::string(kRampNames[t]) + " at level " + LevelText(levels[k + 1]);
      };
      if (!CheckReading(failure, ramp[k], where)) return false;
    }
  }
  return true;
}

// The chromaticity of the light a reading adds above the black; false when
// it adds none.
bool LightAboveBlack(const Xyy& reading, const ColorTriple& black, std::array<double, 2>* xy) {
  const ColorTriple total = XyyToXyz(reading);
  const ColorTriple light = {total[0] - black[0], total[1] - black[1], total[2] - black[2]};
  const double sum = light[0] + light[1] + light[2];
  if (!(light[1] > 0) || !(sum > 0)) return false;
  *xy = {light[0] / sum, light[1] / sum};
  return true;
}

// One chromaticity per level for `channel`; levels without light above the
// black take the nearest level above with light, else the nearest below,
// else the black's own.
std::vector<std::array<double, 2>> LightChromaticities(const PanelMeasurements& m, int channel,
                                                       const ColorTriple& black) {
  const std::size_t n = m.levels.size();
  std::vector<std::array<double, 2>> xy(n);
  std::vector<bool> lit(n, false);
  for (std::size_t k = 1; k < n; ++k) {
    lit[k] = LightAboveBlack(ReadingAt(m, channel, k), black, &xy[k]);
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (lit[k]) continue;
    std::size_t from = n;
    for (std::size_t j = k + 1; j < n && from == n; ++j) from = lit[j] ? j : n;
    for (std::size_t j = k; j-- > 0 && from == n;) from = lit[j] ? j : n;
    xy[k] = from < n ? xy[from] : std::array<double, 2>{m.black.x, m.black.y};
  }
  return xy;
}

}  // namespace

bool MeasurementsFromTables(Failure& failure, const LevelScale& scale, const Measurements& tables,
                            PanelMeasurements* out) {
  const std::vector<double>* ramps[4] = {&tables.measRed, &tables.measGreen, &tables.measBlue,
                                         &tables.measWhite};
  for (int t = 0; t < 4; ++t) {
    if (ramps[t]->size() != 3 * static_cast<std::size_t>(kLevelCount)) {
      return failure.Set("measurement tables are incomplete", kRampNames[t]);
    }
  }
  PanelMeasurements m;
  m.levels.assign(scale.grid, scale.grid + kLevelCount);
  const std::vector<double>& grey = tables.measWhite;
  m.black = {grey[0], grey[1], grey[2]};
  for (int t = 0; t < 4; ++t) {
    const std::vector<double>& table = *ramps[t];
    for (std::size_t k = 1; k < static_cast<std::size_t>(kLevelCount); ++k) {
      m.ramps[static_cast<std::size_t>(t)].push_back(
          {table[3 * k], table[3 * k + 1], table[3 * k + 2]});
    }
  }
  *out = std::move(m);
  return true;
}

ColorTriple XyyToXyz(const Xyy& r) {
  // X = x Y / y, Z = (1 - x - y) Y / y: the definition of chromaticity.
  if (r.Y == 0 || r.y == 0) return {0.0, 0.0, 0.0};
  const double scale = r.Y / r.y;
  return {r.x * scale, r.Y, (1.0 - r.x - r.y) * scale};
}

Xyy XyzToXyy(const ColorTriple& xyz) {
  const double sum = xyz[0] + xyz[1] + xyz[2];
  if (!(sum > 0) || !(xyz[1] > 0)) return {0.0, 0.0, 0.0};
  return {xyz[0] / sum, xyz[1] / sum, xyz[1]};
}

bool PanelModel::Build(Failure& failure, const PanelMeasurements& measurements, PanelModel* model,
                       const PanelMeasurements* readings) {
  if (!CheckMeasurements(failure, measurements)) return false;
  PanelModel built;
  built.measurements_ = measurements;
  built.readings_ = readings ? *readings : measurements;
  built.blackXyz_ = XyyToXyz(measurements.black);
  for (int c = 0; c < 3; ++c) {
    built.lightChromaticity_[static_cast<std::size_t>(c)] =
        LightChromaticities(measurements, c, built.blackXyz_);
    std::vector<MonotoneCurve::Knot> knots;
    for (std::size_t k = 0; k < measurements.levels.size(); ++k) {
      knots.push_back({measurements.levels[k], ReadingAt(measurements, c, k).Y});
    }
    built.luminance_[static_cast<std::size_t>(c)] = MonotoneCurve(std::move(knots));
  }
  *model = std::move(built);
  return true;
}

double PanelModel::Luminance(int channel, double drive) const {
  return std::max(0.0, luminance_[static_cast<std::size_t>(channel)].Value(drive));
}

double PanelModel::DriveForLuminance(int channel, double luminance) const {
  return luminance_[static_cast<std::size_t>(channel)].Inverse(luminance);
}

std::array<double, 2> PanelModel::Chromaticity(int channel, double drive) const {
  const std::vector<double>& levels = measurements_.levels;
  const auto& xy = lightChromaticity_[static_cast<std::size_t>(channel)];
  if (!(drive > levels.front())) return xy.front();
  if (drive >= levels.back()) return xy.back();
  const std::size_t k = static_cast<std::size_t>(
      std::upper_bound(levels.begin(), levels.end(), drive) - levels.begin() - 1);
  const double t = (drive - levels[k]) / (levels[k + 1] - levels[k]);
  return {xy[k][0] + t * (xy[k + 1][0] - xy[k][0]), xy[k][1] + t * (xy[k + 1][1] - xy[k][1])};
}

ColorTriple PanelModel::ChannelXyz(int channel, double drive) const {
  const double light = std::max(0.0, Luminance(channel, drive) - blackXyz_[1]);
  const std::array<double, 2> xy = Chromaticity(channel, drive);
  const ColorTriple added = XyyToXyz({xy[0], xy[1], light});
  return {blackXyz_[0] + added[0], blackXyz_[1] + added[1], blackXyz_[2] + added[2]};
}

ColorTriple PanelModel::PredictXyz(const ColorTriple& drive) const {
  ColorTriple xyz = blackXyz_;
  for (int c = 0; c < 3; ++c) {
    const ColorTriple channel = ChannelXyz(c, drive[static_cast<std::size_t>(c)]);
    for (std::size_t i = 0; i < 3; ++i) xyz[i] += channel[i] - blackXyz_[i];
  }
  return xyz;
}

}  // namespace lutorix
