#include "input/measurement_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>


namespace lutorix {

namespace {

// Tolerances. A colorimeter's noise is largely absolute: some hundredths of
// a cd/m2 on each of X, Y and Z (a few times that on Z for blue-sensitive
// sensors), so a dim reading's chromaticity wanders far while a bright one's
// hardly moves. The tolerances are several times such noise, so that no
// reading of a real panel, however dark or noisy, is refused for it.
//
// A luminance below zero by more than this is no reading (a black of
// 0.002 cd/m2 read with 0.01 cd/m2 of noise comes out near -0.03 at worst).
constexpr double kLuminanceNoise = 0.1;
// A reading with light (above kReadingWithLight) has its chromaticity
// judged; the panel's full grey must be that far above its black.
// Chromaticity margin of a reading of luminance Y: kChromaticityRounding +
// kChromaticityNoise / Y. Noise of 0.01-0.04 cd/m2 on X, Y, Z moves x and y
// by some 0.01 / Y at most; the margin is twenty times that (0.003 at
// 100 cd/m2, 0.2 at 1 cd/m2), plus the rounding of four-decimal files.
constexpr double kChromaticityRounding = 0.001;
constexpr double kChromaticityNoise = 0.2;
// The decimals a distance beyond the diagram's edge is told with.
constexpr int kDistanceDecimals = 3;
// How far (in x, y) the full grey may lie outside the triangle of the full
// red, green and blue: a panel that mixes its channels a few per cent short
// of additively moves its white by some thousandths.
constexpr double kWhiteOutsideGamut = 0.02;
// The full grey's luminance above black over the sum of the full primaries'
// (1 on an additive panel, within a few per cent on real ones; well below 1
// on panels that limit the power of a full white): 2/3 to 3/2 passes. A grey
// block swapped with a primary's gives 0.6 at most.
constexpr double kAdditivityLow = 2.0 / 3.0;
constexpr double kAdditivityHigh = 3.0 / 2.0;

constexpr int kLevels = 15;
const char* const kRampNames[kRampCount] = {"red", "green", "blue", "grey"};  // by PanelRamp

// The place (0..3) of ramp `r` among the CSV's ramps (kCsvRampOrder).
int CsvPlace(PanelRamp r) {
  int place = 0;
  while (kCsvRampOrder[place] != r) ++place;
  return place;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

class Namer {
 public:
  explicit Namer(RowNames names) : csvRows_(names == RowNames::kCsvRows) {}
  std::string Black() const { return csvRows_ ? "black (row 1)" : "black"; }
  // Level k (1..15) of ramp r.
  std::string Level(PanelRamp r, int k) const {
    std::string name = std::string(kRampNames[r]) + " level " + std::to_string(k);
    if (csvRows_) name += " (row " + std::to_string(2 + kLevels * CsvPlace(r) + (k - 1)) + ")";
    return name;
  }

 private:
  bool csvRows_;
};

double Cross(const Xyy& o, const Xyy& a, const Xyy& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// How far `p` lies outside the counter-clockwise triangle a, b, c (0 inside).
double DistanceOutside(const Xyy& p, const Xyy& a, const Xyy& b, const Xyy& c) {
  double outside = 0;
  const Xyy* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const Xyy& from = *corners[i];
    const Xyy& to = *corners[(i + 1) % 3];
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (length > 0) outside = std::max(outside, -Cross(from, to, p) / length);
  }
  return outside;
}

// Problems of the set: blocks that contradict their roles.
void CheckRoles(const PanelReadings& m, const Namer& name, std::vector<std::string>* out) {
  const auto full = [&](PanelRamp r) -> const Xyy& { return m.ramps[r][kLevels - 1]; };
  const Xyy& grey = full(kRampGrey);
  const double black = m.black.Y;
  if (!(grey.Y - black > kReadingWithLight)) {
    out->push_back(name.Level(kRampGrey, kLevels) + ": the panel gives no light above its black (" +
                   Number(grey.Y) + " cd/m2, black " + Number(black) + ")");
  }
  for (PanelRamp r : kCsvRampOrder) {
    if (!(full(r).Y > m.ramps[r][0].Y)) {
      out->push_back(name.Level(r, kLevels) + ": no brighter than level 1 (" + Number(full(r).Y) +
                     " cd/m2, level 1 " + Number(m.ramps[r][0].Y) + ")");
    }
  }
  const Xyy& red = full(kRampRed);
  const Xyy& green = full(kRampGreen);
  const Xyy& blue = full(kRampBlue);
  if (!(Cross(red, green, blue) > 0)) {
    out->push_back(name.Level(kRampRed, kLevels) +
                   ": red, green and blue at full drive do not stand counter-clockwise on the "
                   "xy diagram (blocks out of order)");
  } else {
    const double outside = DistanceOutside(grey, red, green, blue);
    if (!(outside <= kWhiteOutsideGamut)) {
      out->push_back(name.Level(kRampGrey, kLevels) + ": x " + Number(grey.x) + ", y " +
                     Number(grey.y) + " lies " + Number(outside) +
                     " outside the triangle of red, green and blue at full drive (at most " +
                     Number(kWhiteOutsideGamut) + ")");
    }
  }
  const double sum = red.Y + green.Y + blue.Y - 3 * black;
  const double above = grey.Y - black;
  if (!(sum > 0 && above >= kAdditivityLow * sum && above <= kAdditivityHigh * sum)) {
    out->push_back(name.Level(kRampGrey, kLevels) + ": " + Number(above) +
                   " cd/m2 above black where red, green and blue at full drive give " +
                   Number(sum) + " together (2/3 to 3/2 of it expected)");
  }
}

Xyy TableRow(const std::vector<double>& table, int row) {
  const std::size_t i = 3 * static_cast<std::size_t>(row);
  return {table[i], table[i + 1], table[i + 2]};
}

}  // namespace

void CheckReading(const std::string& where, const Xyy& r, MeasurementFindings* out) {
  const double x = r.x, y = r.y, Y = r.Y;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(Y)) {
    out->problems.push_back(where + ": a value is not a number");
    return;
  }
  if (Y < -kLuminanceNoise) {
    out->problems.push_back(where + ": luminance " + Number(Y) +
                            " cd/m2 is below zero by more than " + Number(kLuminanceNoise) +
                            " (instrument noise at black)");
    return;
  }
  if (Y <= kReadingWithLight) return;  // too dark for its chromaticity to mean anything
  if (y <= 0) {
    out->problems.push_back(where + ": y " + Number(y) + " is not above 0 on a reading of " +
                            Number(Y) + " cd/m2");
    return;
  }
  // The noise margin, or the instrument's inaccuracy where that is larger:
  // neither stacks on the other, and a dim reading keeps its wide margin.
  const double noise = kChromaticityRounding + kChromaticityNoise / Y;
  const double beyond = DistanceBeyondDiagram(x, y);
  if (beyond > std::max(noise, kDiagramAllowance)) {
    out->problems.push_back(where + ": x " + Number(x) + ", y " + Number(y) +
                            " lies outside the chromaticity diagram (0..1, x + y <= 1)");
  } else if (beyond > noise) {
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.*f", kDistanceDecimals, beyond);
    out->notes.push_back(where + ": x " + Number(x) + ", y " + Number(y) +
                         ", beyond the diagram's edge by " + distance +
                         ": instrument accuracy on saturated colours");
  }
}

double DistanceBeyondDiagram(double x, double y) {
  return std::max({0.0, -x, -y, x - 1, y - 1, x + y - 1});
}

MeasurementFindings JudgeMeasurements(const PanelReadings& readings, RowNames names) {
  const Namer name(names);
  MeasurementFindings findings;
  CheckReading(name.Black(), readings.black, &findings);
  for (PanelRamp r : kCsvRampOrder) {
    for (int k = 1; k <= kLevels; ++k)
      CheckReading(name.Level(r, k), readings.ramps[r][k - 1], &findings);
  }
  CheckRoles(readings, name, &findings.problems);
  return findings;
}

PanelReadings ReadingsFromTables(const Measurements& measurements) {
  PanelReadings readings;
  readings.black = TableRow(measurements.measWhite, 0);
  const std::vector<double>* tables[kRampCount] = {&measurements.measRed, &measurements.measGreen,
                                                   &measurements.measBlue,
                                                   &measurements.measWhite};  // by PanelRamp
  for (int r = 0; r < kRampCount; ++r) {
    for (int k = 1; k <= kLevels; ++k) readings.ramps[r][k - 1] = TableRow(*tables[r], k);
  }
  return readings;
}

bool CheckMeasurements(Failure& failure, const Measurements& measurements, const std::string& path,
                       RowNames names, std::vector<std::string>* notes) {
  MeasurementFindings findings = JudgeMeasurements(ReadingsFromTables(measurements), names);
  if (!findings.problems.empty())
    return failure.Set("implausible measurement, " + findings.problems.front(), path);
  if (notes != nullptr) *notes = std::move(findings.notes);
  return true;
}

}  // namespace lutorix
