#include <gtest/gtest.h>

#include <string>

#include "report/report.h"
#include "report/report_sections.h"

namespace lutorix {
namespace {

ProfilePrediction Prediction(const std::string& name, double meanDeltaE) {
  ProfilePrediction p;
  p.profile.name = name;
  p.meanDeltaE = meanDeltaE;
  p.whiteDeltaE = p.maxDeltaE = p.gammaAt50 = 0.5;
  for (int i = 0; i < 256; ++i) {
    GreyLevel level;
    level.input = i;
    level.deltaE = meanDeltaE;
    p.levels.push_back(level);
  }
  return p;
}

TEST(ComparisonSection, MatchesTheProfilesOfBothCalibrationsByName) {
  Report report;
  EXPECT_EQ(ComparisonSection(report), "");  // one calibration: nothing to compare

  report.inputs.calibrationPath = "standard/CT.dat";
  report.inputs.comparedPath = "refined/<CT>.dat";
  report.profiles = {Prediction("sRGB (Default)", 0.91), Prediction("Rec.709", 0.92)};
  report.compared = {Prediction("Rec.709", 0.17), Prediction("sRGB Warm", 0.18)};
  const std::string html = ComparisonSection(report);
  EXPECT_NE(html.find("refined/&lt;CT&gt;.dat"), std::string::npos);
  // The first calibration's profiles in its order, then those only the
  // second has; a profile missing from one gets dashes there.
  const std::size_t srgb = html.find("<td class=\"text\">sRGB (Default)</td>");
  const std::size_t rec709 = html.find("<td class=\"text\">Rec.709</td>");
  const std::size_t warm = html.find("<td class=\"text\">sRGB Warm</td>");
  ASSERT_NE(srgb, std::string::npos);
  ASSERT_NE(rec709, std::string::npos);
  ASSERT_NE(warm, std::string::npos);
  EXPECT_LT(srgb, rec709);
  EXPECT_LT(rec709, warm);
  const std::string row709 = html.substr(rec709, html.find("</tr>", rec709) - rec709);
  EXPECT_NE(row709.find("<td>0.92</td>"), std::string::npos);
  EXPECT_NE(row709.find("<td>0.17</td>"), std::string::npos);
  const std::string rowSrgb = html.substr(srgb, html.find("</tr>", srgb) - srgb);
  EXPECT_NE(rowSrgb.find("<td>&ndash;</td><td>&ndash;</td><td>&ndash;</td><td>&ndash;</td>"),
            std::string::npos);
  int plots = 0;
  for (std::size_t at = html.find("<svg"); at != std::string::npos;
       at = html.find("<svg", at + 1)) {
    ++plots;
  }
  EXPECT_EQ(plots, 3);
}

TEST(ComparisonSection, NamesTheFilesAndSharesOneScale) {
  Report report;
  report.inputs.calibrationPath = "standard/CT.dat";
  report.inputs.comparedPath = "refined/CT.dat";
  ProfilePrediction worst = Prediction("Rec.709", 3.0);
  worst.maxDeltaE = 3.0;
  report.profiles = {Prediction("sRGB (Default)", 0.4), worst};
  report.compared = {Prediction("sRGB (Default)", 0.2), Prediction("Rec.709", 0.3)};
  const std::string html = ComparisonSection(report);
  EXPECT_NE(html.find("<th colspan=\"4\"><code>standard/CT.dat</code></th>"
                      "<th colspan=\"4\"><code>refined/CT.dat</code></th>"),
            std::string::npos);
  // Both plots reach 3.3 (10 % above the worst of all), so both carry the
  // tick at 3, and their legends name the files.
  const std::size_t second = html.find("<svg", html.find("<svg") + 1);
  ASSERT_NE(second, std::string::npos);
  for (const std::string& plot : {html.substr(0, second), html.substr(second)}) {
    EXPECT_NE(plot.find(">3</text>"), std::string::npos);
    EXPECT_NE(plot.find(">standard/CT.dat</text>"), std::string::npos);
    EXPECT_NE(plot.find(">refined/CT.dat</text>"), std::string::npos);
  }
}

TEST(ComparisonSection, TablesLabelTheProfilesOfEachCalibration) {
  // One calibration: the profiles by name; two: "first: " and "second: "
  // before them, the first's rows first. A profile the table leaves out
  // gives no row.
  const ProfileRow row = [](const ProfilePrediction& p, const std::string& label) {
    return p.meanDeltaE > 1 ? std::string() : "[" + label + "]";
  };
  Report report;
  report.profiles = {Prediction("sRGB <Default>", 0.5), Prediction("Full", 2.0)};
  EXPECT_EQ(RowsOfBothCalibrations(report, row), "[sRGB &lt;Default&gt;]");
  report.compared = {Prediction("Rec.709", 0.5)};
  EXPECT_EQ(RowsOfBothCalibrations(report, row),
            "[first: sRGB &lt;Default&gt;][second: Rec.709]");
}

}  // namespace
}  // namespace lutorix
