// A small line plot drawn as inline SVG: axes with ticks and labels, a
// legend, and series of lines, dots, closed outlines and labelled markers.
// Everything outside the axes' ranges is clipped away.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lutorix {

using PlotPoint = std::array<double, 2>;  // (x, y) in the plot's units

struct AxisRange {
  double lo;
  double hi;
};

class SvgPlot {
 public:
  // `id` must be unique within the page (it names the clip region).
  SvgPlot(std::string id, std::string title, std::string xLabel, std::string yLabel, AxisRange x,
          AxisRange y);

  // The plot area's height in SVG units (220 by default; the width is 348):
  // a chromaticity diagram sets it so that x and y share one scale.
  void SetPlotHeight(double height) { plotHeight_ = height; }
  static constexpr double kPlotWidth = 348;

  // A line through the points; a point with a NaN coordinate breaks it.
  void Line(const std::vector<PlotPoint>& points, const std::string& colour,
            const std::string& label, bool dashed = false);
  // A dot at each point.
  void Dots(const std::vector<PlotPoint>& points, const std::string& colour,
            const std::string& label);
  // A closed outline through the points.
  void Outline(const std::vector<PlotPoint>& points, const std::string& colour,
               const std::string& label, bool dashed = false);
  // One marker with its text beside it, above or below to its right (not in
  // the legend).
  void Marker(const PlotPoint& at, const std::string& colour, const std::string& text,
              bool textBelow = false);

  // One ring marker named in the legend.
  void Ring(const PlotPoint& at, const std::string& colour, const std::string& label);

  // The SVG element. Text is escaped for HTML.
  std::string Render() const;

 private:
  struct LegendEntry {
    std::string colour;
    std::string label;
    bool dashed;
    enum Swatch { kStroke, kDot, kRing } swatch;
  };
  double ToX(double x) const;
  double ToY(double y) const;
  std::string PathData(const std::vector<PlotPoint>& points, bool closed) const;
  std::string Axes() const;
  // Where each legend entry goes: rows below the plot, wrapped at the width.
  std::vector<PlotPoint> LegendSlots() const;
  std::string Legend(const std::vector<PlotPoint>& slots) const;
  void AddLegend(const std::string& colour, const std::string& label, bool dashed,
                 LegendEntry::Swatch swatch = LegendEntry::kStroke);
  std::string RingAt(const PlotPoint& at, const std::string& colour) const;

  std::string id_, title_, xLabel_, yLabel_;
  AxisRange x_, y_;
  double plotHeight_ = 220;
  std::string body_;  // the series' elements, in drawing order
  std::vector<LegendEntry> legend_;
};

// Tick positions for an axis: steps of 1, 2 or 5 times a power of ten, about
// five to ten of them inside the range.
std::vector<double> AxisTicks(AxisRange range);

// The range with its top moved up to the next tick (AxisTicks), so that
// the largest value lies inside a labelled scale.
AxisRange RoundedUp(AxisRange range);

// A range that holds every finite value given and `pad` of its width on each
// side, at least `minimumWidth` wide, never beyond `limits`.
AxisRange RangeOf(const std::vector<double>& values, double pad, double minimumWidth,
                  AxisRange limits);

}  // namespace lutorix
