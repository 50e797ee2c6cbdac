#include "cgats/patch_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cgats/cgats_measurements.h"
#include "cgats/cgats_text.h"
#include "core/level_scale.h"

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

std::string ComposePatchList(const std::vector<double>& levels, const std::string& created) {
  const std::string steps = std::to_string(levels.size());
  CgatsWriter ti1("CTI1");
  ti1.Keyword("DESCRIPTOR", "Lutorix patches: black, then grey, red, green and blue ramps at " + steps +
                                " levels");
  ti1.Keyword("ORIGINATOR", "Lutorix");
  ti1.Keyword("CREATED", created);
  ti1.Keyword("APPROX_WHITE_POINT", "95.0470 100.0000 108.8830");
  ti1.Keyword("COLOR_REP", "RGB");
  ti1.Keyword("WHITE_COLOR_PATCHES", "1");
  ti1.Keyword("BLACK_COLOR_PATCHES", "1");
  ti1.Keyword("SINGLE_DIM_STEPS", steps);
  ti1.Keyword("COMP_GREY_STEPS", steps);
  ti1.Fields({"SAMPLE_ID", "RGB_R", "RGB_G", "RGB_B", "XYZ_X", "XYZ_Y", "XYZ_Z"});
  int id = 0;
  auto add = [&](const ColorTriple& drive) {
    std::vector<std::string> values{std::to_string(++id)};
    for (const double d : drive) values.push_back(PercentText(d));
    for (const auto& row : kSrgbToXyz) {
      double v = 0;
      for (int c = 0; c < 3; ++c) v += row[c] * std::pow(drive[static_cast<std::size_t>(c)], kGuideGamma);
      values.push_back(Guide(v));
    }
    ti1.Set(values);
  };
  add({0.0, 0.0, 0.0});
  for (int ramp = kCsvGrey; ramp <= kCsvBlue; ++ramp) {
    for (std::size_t i = 1; i < levels.size(); ++i) add(RampDrive(ramp, levels[i] / kFullLevel));
  }
  return ti1.Text();
}

}  // namespace lutorix
