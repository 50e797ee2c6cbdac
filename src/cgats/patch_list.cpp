#include "cgats/patch_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cgats/cgats_measurements.h"
#include "cgats/cgats_text.h"
#include "core/level_scale.h"
#include "core/values.h"

namespace lutorix {

namespace {

constexpr double kFullLevel = 255.0;
constexpr double kGuideGamma = 2.2;
// sRGB's primaries as XYZ columns, white Y = 100 (IEC 61966-2-1).
constexpr double kSrgbToXyz[3][3] = {{41.24564, 35.75761, 18.04375},
                                     {21.26729, 71.51522, 7.21750},
                                     {1.93339, 11.91920, 95.03041}};

std::string Guide(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

std::vector<double> PatchLevels(int count) {
  std::vector<double> levels(kLevelGrid8Bit, kLevelGrid8Bit + kLevelCount);
  for (int i = 0; i < count; ++i) {
    levels.push_back(std::round(i * kFullLevel / (count - 1)));
  }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  return levels;
}

namespace {

// The .ti1 of the patches driven at `drives` (0..1) in their order.
std::string PatchListText(const std::vector<ColorTriple>& drives, const std::string& descriptor,
                          const std::string& singleSteps, const std::string& greySteps,
                          const std::string& created) {
  CgatsWriter ti1("CTI1");
  ti1.Keyword("DESCRIPTOR", descriptor);
  ti1.Keyword("ORIGINATOR", "Lutorix");
  ti1.Keyword("CREATED", created);
  ti1.Keyword("APPROX_WHITE_POINT", "95.0470 100.0000 108.8830");
  ti1.Keyword("COLOR_REP", "RGB");
  ti1.Keyword("WHITE_COLOR_PATCHES", "1");
  ti1.Keyword("BLACK_COLOR_PATCHES", "1");
  ti1.Keyword("SINGLE_DIM_STEPS", singleSteps);
  ti1.Keyword("COMP_GREY_STEPS", greySteps);
  ti1.Fields({"SAMPLE_ID", "RGB_R", "RGB_G", "RGB_B", "XYZ_X", "XYZ_Y", "XYZ_Z"});
  int id = 0;
  for (const ColorTriple& drive : drives) {
    std::vector<std::string> values{std::to_string(++id)};
    for (const double d : drive) values.push_back(PercentText(d));
    for (const auto& row : kSrgbToXyz) {
      double v = 0;
      for (int c = 0; c < 3; ++c) v += row[c] * std::pow(drive[static_cast<std::size_t>(c)], kGuideGamma);
      values.push_back(Guide(v));
    }
    ti1.Set(values);
  }
  return ti1.Text();
}

}  // namespace

std::string ComposePatchList(const std::vector<double>& levels, const std::string& created) {
  const std::string steps = std::to_string(levels.size());
  std::vector<ColorTriple> drives{{0.0, 0.0, 0.0}};
  for (int ramp = kCsvGrey; ramp <= kCsvBlue; ++ramp) {
    for (std::size_t i = 1; i < levels.size(); ++i)
      drives.push_back(RampDrive(ramp, levels[i] / kFullLevel));
  }
  return PatchListText(
      drives,
      "Lutorix patches: black, then grey, red, green and blue ramps at " + steps + " levels", steps,
      steps, created);
}

std::vector<double> VerificationLevels(int count) {
  if (count > 0) return PatchLevels(count);
  std::vector<double> levels;
  for (int i = 0; i <= static_cast<int>(kFullLevel); ++i) levels.push_back(i);
  return levels;
}

std::vector<ColorTriple> VerificationInputs(const std::vector<double>& levels) {
  std::vector<ColorTriple> inputs;
  for (const double level : levels) inputs.push_back({level, level, level});
  inputs.push_back({kFullLevel, 0.0, 0.0});
  inputs.push_back({0.0, kFullLevel, 0.0});
  inputs.push_back({0.0, 0.0, kFullLevel});
  return inputs;
}

std::string ComposeVerificationPatchList(const std::vector<double>& levels,
                                         const std::string& created) {
  std::vector<ColorTriple> drives;
  for (const ColorTriple& input : VerificationInputs(levels)) {
    drives.push_back({input[0] / kFullLevel, input[1] / kFullLevel, input[2] / kFullLevel});
  }
  const std::string steps = std::to_string(levels.size());
  return PatchListText(drives,
                       "Lutorix verification patches: grey at " + steps +
                           " inputs, then red, green and blue alone at 255",
                       "2", steps, created);
}

std::string ComposeVerificationPatchCsv(const std::vector<double>& levels) {
  std::string text = "R,G,B\n";
  for (const ColorTriple& input : VerificationInputs(levels)) {
    text += ShortestNumber(input[0]) + "," + ShortestNumber(input[1]) + "," +
            ShortestNumber(input[2]) + "\n";
  }
  return text;
}

}  // namespace lutorix
