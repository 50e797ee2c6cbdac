#include <gtest/gtest.h>

#include <string>

#include "report/report_sections.h"

namespace lutorix {
namespace {

// A prediction whose grey is at 6500 K from input `from` up and at `dark`
// below it.
ProfilePrediction WithCct(int from, double dark) {
  ProfilePrediction p;
  p.profile.name = "sRGB (Default)";
  p.profile.toneExponent = 2.2;
  p.targetXy = {0.3127, 0.3290};
  p.targetCct = 6500;
  for (int i = 0; i < kInputLevels; ++i) {
    GreyLevel level;
    level.input = i;
    level.xy = p.targetXy;
    level.cct = i < from ? dark : 6500;
    level.gamma = 2.2;
    p.levels.push_back(level);
  }
  return p;
}

// The CCT plot's x axis label.
std::string CctAxisLabel(const ProfilePrediction& p) {
  const std::string html = ProfileSection(p, 0);
  const std::size_t plot = html.find("id=\"profile-0-cct\"");
  const std::size_t end = html.find("</svg>", plot);
  const std::size_t label = html.find("class=\"label\" text-anchor=\"middle\">", plot);
  if (plot == std::string::npos || label > end) return "";
  const std::size_t from = html.find('>', label) + 1;
  return html.substr(from, html.find('<', from) - from);
}

TEST(ProfileSection, SaysBelowWhichInputACurveIsOffTheScale) {
  struct Case {
    int from;
    double dark;
    std::string label;
  };
  // The scale is that of the inputs from 26 up: darker ones off it are named.
  const Case cases[] = {
      {0, 6500, "input level"},
      {20, 30000, "input level (off the scale below input 20)"},
      {12, 2000, "input level (off the scale below input 12)"},
  };
  for (const Case& c : cases) EXPECT_EQ(CctAxisLabel(WithCct(c.from, c.dark)), c.label) << c.from;
}

}  // namespace
}  // namespace lutorix
