// The parts of the report page, each an HTML fragment: the panel, the
// summary table, the comparison of two calibrations and one section per
// profile.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "report/report.h"

namespace lutorix {

// Plot colours of the channels and of the grey.
constexpr const char* kChannelColours[3] = {"#d62728", "#2ca02c", "#1f77b4"};
constexpr const char* kGreyColour = "#444444";
constexpr const char* kTargetColour = "#000000";

// The page's style sheet (CSS), shared with the other pages that show plots.
const char* ReportStyle();

std::string PanelSection(const Report& report);

std::string SummarySection(const Report& report);

// The two calibrations side by side, profile by profile (empty when only
// one was given).
std::string ComparisonSection(const Report& report);

// A table's rows for the profiles of both calibrations, the first's then the
// second's: `row` makes one from a prediction and the profile's label (its
// name as HTML, "first: " or "second: " before it when two calibrations are
// shown), or gives "" for a profile the table leaves out.
using ProfileRow = std::function<std::string(const ProfilePrediction&, const std::string& label)>;
std::string RowsOfBothCalibrations(const Report& report, const ProfileRow& row);

// The level corrections that came with the measurements: per profile their
// change at the white and the white and mean grey without them (empty when
// the measurements came without corrections).
std::string CorrectionsSection(const Report& report);

// What the readings' noise leaves open: the instrument's noise they show and
// each profile's likely white and mean grey CIEDE2000 (empty when the
// ranges were not worked out).
std::string NoiseSection(const Report& report);

// What was measured on the panel through a profile (--verify) beside the
// prediction (empty for a report of predictions alone).
std::string MeasuredSection(const Report& report);

// Section `index` (its id is "profile-<index>").
std::string ProfileSection(const ProfilePrediction& prediction, std::size_t index);

// The daylight locus from 4000 K to 25000 K, as plot points.
std::vector<std::array<double, 2>> DaylightLocus();

// "x 0.3127, y 0.3290 (6504 K)".
std::string DescribeChromaticity(const Chromaticity& xy, double cct);

}  // namespace lutorix
