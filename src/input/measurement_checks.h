// Plausibility of one panel's measurements: what no colorimeter reading of a
// panel can be, and blocks of readings that contradict their roles. Every
// mode that calibrates or predicts refuses a set that fails, and --info lists
// what fails; the conversions carry measurements as they are.
//
// A reading is x, y (CIE chromaticity) and Y (luminance, cd/m2). The rules
// and their tolerances (see the constants in measurement_checks.cpp):
//   - every reading: a number; Y not below -0.1 cd/m2;
//   - a reading with light (Y above 0.2 cd/m2): y above 0, and x, y inside
//     the chromaticity diagram (x >= 0, y >= 0, x <= 1, y <= 1, x + y <= 1)
//     widened by the larger of 0.001 + 0.2 cd/m2 / Y (noise, which a dim
//     reading's chromaticity shows most) and 0.04 (an instrument's
//     inaccuracy on saturated colours: a wide-gamut primary at the diagram's
//     edge reads beyond it). A reading accepted only for the second is no
//     problem but a note;
//   - the grey at full drive more than 0.2 cd/m2 above the black;
//   - each ramp (grey, red, green, blue) brighter at full drive than at its
//     first level;
//   - red, green and blue at full drive counter-clockwise on the xy diagram;
//   - the grey at full drive inside their triangle, or outside it by at most
//     0.02 in x, y;
//   - the grey's luminance above the black 2/3 to 3/2 of the sum of the
//     red's, green's and blue's.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/measurements.h"
#include "core/values.h"

namespace lutorix {

// One panel's 61 readings. ramps[r][k - 1] is level k (1..15) of ramp r
// (a PanelRamp).
struct PanelReadings {
  Xyy black{};
  std::array<std::array<Xyy, 15>, kRampCount> ramps{};
};

// How a problem names its reading: by ramp and level, and with kCsvRows also
// by its row (1..61) in the measurement file's order.
enum class RowNames { kLevels, kCsvRows };

// How far the chromaticity x, y lies beyond the chromaticity diagram: the
// most that x, y or x + y exceeds 1 by or x or y falls below 0 by; 0 on it.
double DistanceBeyondDiagram(double x, double y);

// How far beyond the diagram an instrument may place a reading with light of
// any luminance (its xy accuracy on saturated colours is 0.002-0.005 and
// worse for a colorimeter; a panel's primary may lie on the edge).
constexpr double kDiagramAllowance = 0.04;

struct MeasurementFindings {
  // Every problem of the readings, one line each ("red level 15 (row 31):
  // ..."), the readings' own first (in file order), then those of the set.
  // Empty when the set is plausible.
  std::vector<std::string> problems;
  // The readings accepted beyond the diagram's edge by more than their noise
  // explains, one line each (in file order): "red level 14 (row 30): x
  // 0.6921, y 0.3199, beyond the diagram's edge by 0.012: instrument
  // accuracy on saturated colours".
  std::vector<std::string> notes;
};

MeasurementFindings JudgeMeasurements(const PanelReadings& readings, RowNames names);

// The problems of one reading on its own (the first two rules above), each
// "WHERE: ..." into out->problems, and the notes on what it was accepted for.
void CheckReading(const std::string& where, const Xyy& reading, MeasurementFindings* out);

// The readings in the measurement tables; they must be complete.
PanelReadings ReadingsFromTables(const Measurements& measurements);

// Judges the readings in the measurement tables, read from `path`. False,
// with the first problem recorded in `failure`, when they are not
// plausible; otherwise the notes go to `notes` when it is given.
[[nodiscard]] bool CheckMeasurements(Failure& failure, const Measurements& measurements,
                                     const std::string& path, RowNames names,
                                     std::vector<std::string>* notes = nullptr);

}  // namespace lutorix
