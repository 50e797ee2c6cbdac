// The JSON document that --info prints: what a file is, what it holds, and
// a list of checks, each with the problems it found. Shared pieces (gamut,
// profiles with ramps, measurements) are described the same way whatever
// file they came from.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "input/measurement_checks.h"

namespace lutorix {

using Json = nlohmann::ordered_json;

// A check's problems as they are found: the first ones kept, as many as a
// check lists, and the rest only counted, so that a file with a fault on
// every line is described in little memory.
class ProblemList {
 public:
  // A check lists at most this many problems, then how many more there are.
  static constexpr std::size_t kListed = 20;

  void push_back(std::string problem) {
    if (listed_.size() < kListed) listed_.push_back(std::move(problem));
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  const std::vector<std::string>& listed() const { return listed_; }

 private:
  std::vector<std::string> listed_;
  std::size_t count_ = 0;
};

class InfoReport {
 public:
  // The document so far: members appear in the order they are set.
  Json& doc() { return doc_; }
  // Adds the check `name`; it passes when `problems` is empty. Lists the
  // first ProblemList::kListed problems and how many more there are.
  // `notes` tell what it accepted and why (listed whole, and no failure).
  void Check(const std::string& name, const ProblemList& problems,
             const std::vector<std::string>& notes = {});
  void Check(const std::string& name, const std::vector<std::string>& problems,
             const std::vector<std::string>& notes = {});
  // The whole document, checks and problem count last, as indented text;
  // an array of plain values (a ramp, a reading) stays on one line.
  std::string Text() const;

 private:
  Json doc_ = Json::object();
  Json checks_ = Json::array();
  int problems_ = 0;
};

// `value` rounded to `decimals` places, for readable numbers; a value that is
// not finite stays as it is (JSON null).
double Rounded(double value, int decimals);

// xy of the primaries and white: Rx, Ry, Gx, Gy, Bx, By, Wx, Wy.
Json GamutJson(const std::array<double, 8>& gamut);
// Problems of a gamut: values that are not chromaticities.
std::vector<std::string> GamutProblems(const std::array<double, 8>& gamut);

// A profile as a calibration file holds it: entries 0..255 of the Red,
// Green and Blue ramps, as the program reads them.
struct InfoProfile {
  std::string name;
  int64_t type = 0;
  std::array<std::vector<int64_t>, 3> ramps;
};

// What the profile `profileName` aims at: "white" (x, y, or "native") and
// "tone" (the exponent of its grey); null for a name the program does not
// make.
Json TargetJson(const std::string& profileName);

// Adds "levels" (the kind of calibration: "8-bit", or "7-bit" for one made by
// -a), "profiles" (each with its type, the name of that type, its target
// and its ramps) and the checks "monotonic ramps" and "ramp ends", which
// look at the entries the kind uses (0..127 of a 7-bit ramp).
void DescribeProfiles(const std::vector<InfoProfile>& profiles, InfoReport* report);

// Problems with a list of profile names: names the program does not make,
// repeated names, more than eight names.
std::vector<std::string> ProfileNameProblems(const std::vector<std::string>& names);

// Measurements of one panel: row 0 black, rows 1..15 the grid levels; each
// row x, y, Y (luminance in cd/m2).
using MeasurementRow = std::array<double, 3>;
struct InfoMeasurements {
  std::array<MeasurementRow, 16> grey{}, red{}, green{}, blue{};
};

// Adds "gamut" (the rows at the top level), "measurements" and the checks
// "measured values" (the plausibility checks of the computations, problems
// and notes named as `names` asks) and "monotonic luminance".
void DescribeMeasurements(const InfoMeasurements& m, RowNames names, InfoReport* report);

}  // namespace lutorix
