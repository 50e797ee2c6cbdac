// A display's measurements in CGATS text, as ArgyllCMS's dispread and
// spotread write them (.ti3) and station software of the same form: a table
// with the fields RGB_R, RGB_G, RGB_B (the drive of each channel, percent of
// full drive) and either XYZ_X, XYZ_Y, XYZ_Z or XYY_X, XYY_Y, XYY_CAPY (the
// reading), one data set a reading, in any order.
//
// The readings are absolute (Y in cd/m2). Unless NORMALIZED_TO_Y_100 is
// "NO", the values are normalised to the white's Y = 100 and
// LUMINANCE_XYZ_CDM2 gives the white in cd/m2: a value v then stands for
// v * L / 100, with L the keyword's Y, computed in that order in double
// precision.
//
// The readings of one patch (its drive at a level of the run's scale) are
// averaged: X, Y, Z summed in file order and divided by their count. A
// patch's x, y, Y are X / S, Y / S and Y with S = X + Y + Z (summed in that
// order), or 0, 0, Y when S is not above 0; a single reading given as xyY
// keeps its x and y. A measurement CSV whose rows hold these x, y, Y exactly
// (ShortestNumber) gives the standard computation the same values, so the
// same bytes.
//
// A patch belongs to a ramp when one channel (red, green, blue) or all three
// alike (grey) are driven and the others are at 0; its level on the scale is
// its drive times the scale's full level (255, or 127 for 7-bit levels). A
// level within kLevelTolerance of one of the scale's 16 grid levels is that
// level. The standard computation takes the black and the grid levels; the
// fitted model also the other levels measured on all four ramps. Patches of
// other levels and mixed patches are left out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cgats/cgats_text.h"
#include "core/level_scale.h"
#include "core/measurements.h"
#include "core/values.h"
#include "input/measurement_checks.h"

namespace lutorix {

constexpr double kLevelTolerance = 0.05;

// One patch's readings: their mean, how many there were and their spread.
struct PatchReading {
  ColorTriple xyz{};       // absolute X, Y, Z (cd/m2), the mean of the readings
  ColorTriple xyy{};       // x, y, Y as the computations take them
  int count = 0;           // the readings taken; 0 when the patch was not measured
  ColorTriple variance{};  // sample variance of X, Y, Z over the readings (0 for one)
  int line = 0;            // the line of its first reading
};

// The ramps in the measurement file's order: the place of each in
// kCsvRampOrder (core/values.h).
enum CsvRamp : int { kCsvGrey = 0, kCsvRed = 1, kCsvGreen = 2, kCsvBlue = 3 };
static_assert(kCsvRampOrder[kCsvGrey] == kRampGrey && kCsvRampOrder[kCsvRed] == kRampRed &&
                  kCsvRampOrder[kCsvGreen] == kRampGreen && kCsvRampOrder[kCsvBlue] == kRampBlue,
              "CsvRamp is the place in kCsvRampOrder");

// A panel's readings from a CGATS file, for one level scale.
struct CgatsPanelReadings {
  // 0 (the black), then in ascending order the 15 grid levels above it and
  // the other levels that every ramp was measured at.
  std::vector<double> levels;
  std::vector<bool> onGrid;  // by level: one of the scale's grid levels
  PatchReading black;
  // By CsvRamp: one reading for each level from levels[1] on.
  std::array<std::vector<PatchReading>, 4> ramps;
  std::string instrument;     // TARGET_INSTRUMENT, "" when not given
  int readingCount = 0;       // data sets read
  int leftOut = 0;            // data sets of patches the computations take no part of
  std::vector<std::string> missing;  // the patches of the standard computation not measured
};

// Where a patch belongs on a level scale: the black, a ramp at a level
// (grid levels exactly, others to the hundredth), or none of them.
constexpr int kBlackPatch = -1;
constexpr int kNoPatch = -2;
struct PatchSlot {
  int ramp = kNoPatch;  // kBlackPatch, a CsvRamp, or kNoPatch
  double level = 0;
};
PatchSlot SlotOfDrive(const ColorTriple& drive, const LevelScale& scale);

// The drives (R, G, B, 0..1) of the data sets of `table`, from its fields
// RGB_R, RGB_G, RGB_B in percent. False, with the fault naming the line in
// failure.what (no subject), when a field is missing or a value is not a
// number of 0..100.
[[nodiscard]] bool DrivesOf(Failure& failure, const CgatsTable& table,
                            std::vector<ColorTriple>* drives);

// The patches of the standard computation on `scale` (the black, each ramp
// at the 15 grid levels) that none of `drives` is, named with their drive
// ("the green patch at level 153 (RGB 0 60 0 %)").
std::vector<std::string> MissingPatches(const std::vector<ColorTriple>& drives, const LevelScale& scale);

// One data set of a display's readings: the drive of each channel (0..1)
// and the reading, absolute X, Y, Z (cd/m2) and its x, y, Y.
struct CgatsReading {
  ColorTriple drive{};
  ColorTriple xyz{};
  ColorTriple xyy{};
  int line = 0;
};

// Every data set of the first table of `document`, in file order, its
// values made absolute. False, with the fault naming the line in
// failure.what (no subject), when the table holds no display's RGB readings
// (a patch list, a printer's chart, no drive or reading fields), a value is
// not a number or a drive lies outside 0..100 %.
[[nodiscard]] bool DisplayReadingsOf(Failure& failure, const CgatsDocument& document,
                                     std::vector<CgatsReading>* sets);

// The mean of the readings of one patch (`sets`, at least one, in file
// order) and their spread.
PatchReading CombineReadings(const std::vector<const CgatsReading*>& sets);

// X, Y, Z of a reading x, y, Y; 0, Y, 0 when y is not above 0.
ColorTriple XyzOfXyy(const ColorTriple& xyy);

// The readings of the first table of `document` for `scale`. False, with the
// fault in failure.what and no subject ("malformed CGATS line N (...)"
// naming the line, or what is missing),
// when the table holds no display's RGB readings, a value is not a number or
// a drive lies outside 0..100 %, or a patch the standard computation needs
// was not measured (then readings->missing lists every one).
[[nodiscard]] bool ReadingsFromCgats(Failure& failure, const CgatsDocument& document,
                                     const LevelScale& scale, CgatsPanelReadings* readings);

// The 61 rows x, y, Y of the measurement file's order (black, then grey,
// red, green and blue at grid levels 1..15) from complete readings.
std::vector<std::array<double, 3>> MeasurementRowsOf(const CgatsPanelReadings& readings);

// Whether the file at `path` is CGATS text (LooksLikeCgats of its start).
bool IsCgatsFile(const std::string& path);

// Reads the CGATS measurement file at `path` as ReadMeasurementCsv reads a
// measurement CSV: the 61 readings into the tables, the panel named
// `panelId` (or the default), lxCorrections.csv beside it loaded; and, when
// `readings` is given, every reading for the fitted model. Fails as
// ReadCgatsFile and ReadingsFromCgats do.
MeasurementSource ReadCgatsMeasurementSource(const LevelScale& scale, const std::string& path,
                                             const std::string& panelId,
                                             CgatsPanelReadings* readings = nullptr);

// A measurement text file read by its kind: CGATS measurements when it is
// CGATS text (IsCgatsFile), else a measurement CSV (ReadMeasurementCsv).
// `names`, when given, says how problems name its readings: by ramp and
// level, for a CSV also by row; `readings`, when given, receives every
// reading of a CGATS file as ReadCgatsMeasurementSource gives them.
MeasurementSource ReadMeasurementText(const LevelScale& scale, const std::string& path,
                                      const std::string& panelId, RowNames* names = nullptr,
                                      CgatsPanelReadings* readings = nullptr);

// One patch for a CGATS measurement file: its drive (R, G, B, 0..1) and its
// reading (absolute X, Y, Z in cd/m2).
struct PatchXyz {
  ColorTriple drive{};
  ColorTriple xyz{};
};

// A .ti3 of `patches` in the form dispread writes: DEVICE_CLASS "DISPLAY",
// COLOR_REP "RGB_XYZ", the readings normalised to the white's Y = 100 with
// LUMINANCE_XYZ_CDM2 the white (the patch driven at 100 % on all three
// channels, else the brightest), RGB in percent; every number in its
// shortest exact form, so that the file reads back to the same values.
// `instrument`, when not empty, is TARGET_INSTRUMENT; `created`, when not
// empty, CREATED. LF line ends.
std::string ComposeMeasurementTi3(const std::vector<PatchXyz>& patches, const std::string& descriptor,
                                  const std::string& instrument, const std::string& created);

// The drive of a ramp's patch at `share` of full drive: all three channels
// for the grey ramp, one for the others.
ColorTriple RampDrive(int csvRamp, double share);

// A drive in percent as the patch files write it: at most four decimals,
// no trailing zeros ("6.6667", "100", "0").
std::string PercentText(double share);

}  // namespace lutorix
