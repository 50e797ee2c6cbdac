#include "report/svg_plot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SvgPlot, TicksFallOnRoundSteps) {
  struct Case {
    AxisRange range;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {{0, 255}, {0, 50, 100, 150, 200, 250}},
      {{0.28, 0.38}, {0.28, 0.30, 0.32, 0.34, 0.36, 0.38}},
      {{-0.004, 0.006}, {-0.004, -0.002, 0, 0.002, 0.004, 0.006}},
      {{1, 1}, {}},  // an empty range has none
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = AxisTicks(c.range);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.range.lo << ".." << c.range.hi;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
  }
}

TEST(SvgPlot, RangeHoldsTheFiniteValuesWithinItsLimits) {
  const AxisRange r = RangeOf({2.1, std::nan(""), 2.3, INFINITY}, 0.5, 0.0, {1, 4});
  EXPECT_NEAR(r.lo, 2.0, 1e-12);
  EXPECT_NEAR(r.hi, 2.4, 1e-12);
  const AxisRange narrow = RangeOf({2.2}, 0.1, 0.6, {1, 4});
  EXPECT_NEAR(narrow.lo, 1.9, 1e-12);
  EXPECT_NEAR(narrow.hi, 2.5, 1e-12);
  const AxisRange capped = RangeOf({0.2, 9.0}, 0.1, 0.6, {1, 4});
  EXPECT_EQ(capped.lo, 1.0);
  EXPECT_EQ(capped.hi, 4.0);
  const AxisRange none = RangeOf({std::nan("")}, 0.1, 0.6, {1, 4});
  EXPECT_EQ(none.lo, 1.0);
  EXPECT_EQ(none.hi, 4.0);
}

TEST(SvgPlot, DrawsSeriesInsideItsClipRegionWithEscapedText) {
  SvgPlot plot("p<1>", "Ramps & curves", "input", "output", {0, 10}, {0, 10});
  plot.Line({{0, 0}, {5, 5}, {std::nan(""), 1}, {8, 2}, {10, 3}}, "#ff0000", "red <R>");
  plot.Dots({{1, 1}, {2, std::nan("")}}, "#00ff00", "");
  plot.Marker({5, 5}, "#000000", "target");
  const std::string svg = plot.Render();
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("<title>Ramps &amp; curves</title>"), std::string::npos);
  EXPECT_NE(svg.find("clip-path=\"url(#clip-p&lt;1&gt;)\""), std::string::npos);
  EXPECT_NE(svg.find("red &lt;R&gt;"), std::string::npos);
  // The NaN point breaks the line into two pieces; the NaN dot is left out.
  const std::size_t path = svg.find("<path d=\"");
  ASSERT_NE(path, std::string::npos);
  const std::string d = svg.substr(path, svg.find('"', path + 9) - path);
  EXPECT_EQ(Count(d, "M"), 2);
  EXPECT_EQ(Count(d, "L"), 2);
  EXPECT_EQ(Count(svg, "r=\"2.5\""), 1);
  // Only the labelled line is in the legend; the marker has its own text.
  EXPECT_EQ(Count(svg, "class=\"legend\""), 1);
  EXPECT_NE(svg.find(">target</text>"), std::string::npos);
}

}  // namespace
}  // namespace lutorix
