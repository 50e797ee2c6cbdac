#include "report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/html_text.h"

namespace lutorix {

namespace {

// Geometry in SVG units (the page scales the whole drawing).
constexpr double kLeft = 58, kRight = 14, kTop = 28;
constexpr double kPlotWidth = SvgPlot::kPlotWidth;
constexpr double kWidth = kLeft + kPlotWidth + kRight;
constexpr double kLegendGap = 48;  // from the plot's bottom to the legend's first row
constexpr double kLegendRow = 16;
constexpr double kCharWidth = 6.2;  // rough width of one legend character

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string TickText(double v, double step) {
  char text[32];
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(v) < step * 1e-6 ? 0.0 : v);
  return text;
}

std::string DashAttribute(bool dashed) { return dashed ? " stroke-dasharray=\"5 3\"" : ""; }

double TickStep(AxisRange r) {
  const double raw = (r.hi - r.lo) / 6;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

}  // namespace

std::vector<double> AxisTicks(AxisRange range) {
  std::vector<double> ticks;
  if (!(range.hi > range.lo)) return ticks;
  const double step = TickStep(range);
  const double first = std::ceil(range.lo / step - 1e-9);
  const double last = std::floor(range.hi / step + 1e-9);
  for (double k = first; k <= last; k += 1) ticks.push_back(k * step);
  return ticks;
}

AxisRange RoundedUp(AxisRange range) {
  if (!(range.hi > range.lo)) return range;
  const double step = TickStep(range);
  return {range.lo, std::ceil(range.hi / step - 1e-9) * step};
}

AxisRange RangeOf(const std::vector<double>& values, double pad, double minimumWidth,
                  AxisRange limits) {
  double lo = INFINITY, hi = -INFINITY;
  for (const double v : values) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (lo > hi) return limits;
  const double width = hi - lo;
  lo -= pad * width;
  hi += pad * width;
  if (hi - lo < minimumWidth) {
    const double mid = 0.5 * (lo + hi);
    lo = mid - 0.5 * minimumWidth;
    hi = mid + 0.5 * minimumWidth;
  }
  return {std::max(lo, limits.lo), std::min(hi, limits.hi)};
}

SvgPlot::SvgPlot(std::string id, std::string title, std::string xLabel, std::string yLabel,
                 AxisRange x, AxisRange y)
    : id_(std::move(id)),
      title_(std::move(title)),
      xLabel_(std::move(xLabel)),
      yLabel_(std::move(yLabel)),
      x_(x),
      y_(y) {}

double SvgPlot::ToX(double x) const { return kLeft + (x - x_.lo) / (x_.hi - x_.lo) * kPlotWidth; }

double SvgPlot::ToY(double y) const {
  return kTop + (1 - (y - y_.lo) / (y_.hi - y_.lo)) * plotHeight_;
}

std::string SvgPlot::PathData(const std::vector<PlotPoint>& points, bool closed) const {
  std::string d;
  bool pen = false;
  for (const PlotPoint& p : points) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) {
      pen = false;
      continue;
    }
    d += (pen ? "L" : "M") + Num(ToX(p[0])) + " " + Num(ToY(p[1]));
    pen = true;
  }
  if (closed && !d.empty()) d += "Z";
  return d;
}

void SvgPlot::AddLegend(const std::string& colour, const std::string& label, bool dashed,
                        LegendEntry::Swatch swatch) {
  if (!label.empty()) legend_.push_back({colour, label, dashed, swatch});
}

void SvgPlot::Line(const std::vector<PlotPoint>& points, const std::string& colour,
                   const std::string& label, bool dashed) {
  body_ += "<path d=\"" + PathData(points, false) + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"1.5\"" + DashAttribute(dashed) + "/>\n";
  AddLegend(colour, label, dashed);
}

void SvgPlot::Outline(const std::vector<PlotPoint>& points, const std::string& colour,
                      const std::string& label, bool dashed) {
  body_ += "<path d=\"" + PathData(points, true) + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"1.2\"" + DashAttribute(dashed) + "/>\n";
  AddLegend(colour, label, dashed);
}

void SvgPlot::Dots(const std::vector<PlotPoint>& points, const std::string& colour,
                   const std::string& label) {
  for (const PlotPoint& p : points) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) continue;
    body_ += "<circle cx=\"" + Num(ToX(p[0])) + "\" cy=\"" + Num(ToY(p[1])) +
             "\" r=\"2.5\" fill=\"" + colour + "\"/>\n";
  }
  AddLegend(colour, label, false, LegendEntry::kDot);
}

std::string SvgPlot::RingAt(const PlotPoint& at, const std::string& colour) const {
  return "<circle cx=\"" + Num(at[0]) + "\" cy=\"" + Num(at[1]) +
         "\" r=\"3.5\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
}

void SvgPlot::Ring(const PlotPoint& at, const std::string& colour, const std::string& label) {
  if (!std::isfinite(at[0]) || !std::isfinite(at[1])) return;
  body_ += RingAt({ToX(at[0]), ToY(at[1])}, colour);
  AddLegend(colour, label, false, LegendEntry::kRing);
}

void SvgPlot::Marker(const PlotPoint& at, const std::string& colour, const std::string& text,
                     bool textBelow) {
  if (!std::isfinite(at[0]) || !std::isfinite(at[1])) return;
  body_ += RingAt({ToX(at[0]), ToY(at[1])}, colour);
  if (!text.empty()) {
    body_ += "<text x=\"" + Num(ToX(at[0]) + 6) + "\" y=\"" +
             Num(ToY(at[1]) + (textBelow ? 13 : -5)) + "\" class=\"mark\">" + HtmlEscape(text) +
             "</text>\n";
  }
}

std::string SvgPlot::Axes() const {
  std::string s = "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTop) + "\" width=\"" +
                  Num(kPlotWidth) + "\" height=\"" + Num(plotHeight_) + "\" class=\"frame\"/>\n";
  const double bottom = kTop + plotHeight_;
  const double xStep = TickStep(x_), yStep = TickStep(y_);
  for (const double t : AxisTicks(x_)) {
    const std::string px = Num(ToX(t));
    s += "<line x1=\"" + px + "\" y1=\"" + Num(kTop) + "\" x2=\"" + px + "\" y2=\"" + Num(bottom) +
         "\" class=\"grid\"/>\n<text x=\"" + px + "\" y=\"" + Num(bottom + 16) +
         "\" class=\"tick\" text-anchor=\"middle\">" + TickText(t, xStep) + "</text>\n";
  }
  for (const double t : AxisTicks(y_)) {
    const std::string py = Num(ToY(t));
    s += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + py + "\" x2=\"" + Num(kLeft + kPlotWidth) +
         "\" y2=\"" + py + "\" class=\"grid\"/>\n<text x=\"" + Num(kLeft - 5) + "\" y=\"" +
         Num(ToY(t) + 4) + "\" class=\"tick\" text-anchor=\"end\">" + TickText(t, yStep) +
         "</text>\n";
  }
  s += "<text x=\"" + Num(kLeft + kPlotWidth / 2) + "\" y=\"" + Num(bottom + 34) +
       "\" class=\"label\" text-anchor=\"middle\">" + HtmlEscape(xLabel_) + "</text>\n";
  s += "<text x=\"14\" y=\"" + Num(kTop + plotHeight_ / 2) +
       "\" class=\"label\" text-anchor=\"middle\" transform=\"rotate(-90 14 " +
       Num(kTop + plotHeight_ / 2) + ")\">" + HtmlEscape(yLabel_) + "</text>\n";
  return s;
}

std::vector<PlotPoint> SvgPlot::LegendSlots() const {
  std::vector<PlotPoint> slots;
  double x = kLeft, y = kTop + plotHeight_ + kLegendGap;
  for (const LegendEntry& e : legend_) {
    const double width = 40 + kCharWidth * static_cast<double>(e.label.size());
    if (x > kLeft && x + width > kWidth) {
      x = kLeft;
      y += kLegendRow;
    }
    slots.push_back({x, y});
    x += width;
  }
  return slots;
}

std::string SvgPlot::Legend(const std::vector<PlotPoint>& slots) const {
  std::string s;
  for (std::size_t i = 0; i < legend_.size(); ++i) {
    const LegendEntry& e = legend_[i];
    const double x = slots[i][0], y = slots[i][1];
    s += e.swatch == LegendEntry::kRing ? RingAt({x + 10, y - 4}, e.colour)
         : e.swatch == LegendEntry::kDot
             ? "<circle cx=\"" + Num(x + 10) + "\" cy=\"" + Num(y - 4) + "\" r=\"2.5\" fill=\"" +
                   e.colour + "\"/>\n"
             : "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y - 4) + "\" x2=\"" + Num(x + 20) +
                     "\" y2=\"" + Num(y - 4) + "\" stroke=\"" + e.colour + "\" stroke-width=\"2\"" +
                     DashAttribute(e.dashed) + "/>\n";
    s += "<text x=\"" + Num(x + 24) + "\" y=\"" + Num(y) + "\" class=\"legend\">" +
         HtmlEscape(e.label) + "</text>\n";
  }
  return s;
}

std::string SvgPlot::Render() const {
  const std::vector<PlotPoint> slots = LegendSlots();
  // Below the plot: the axis label, then the legend's rows.
  const double height = slots.empty() ? kTop + plotHeight_ + kLegendGap - 8 : slots.back()[1] + 8;
  const std::string clip = HtmlEscape("clip-" + id_);
  return "<svg class=\"plot\" id=\"" + HtmlEscape(id_) + "\" viewBox=\"0 0 " + Num(kWidth) + " " +
         Num(height) + "\" role=\"img\" aria-label=\"" + HtmlEscape(title_) + "\">\n<title>" +
         HtmlEscape(title_) + "</title>\n<text x=\"" + Num(kLeft) + "\" y=\"16\" class=\"title\">" +
         HtmlEscape(title_) + "</text>\n<clipPath id=\"" + clip + "\"><rect x=\"" + Num(kLeft) +
         "\" y=\"" + Num(kTop) + "\" width=\"" + Num(kPlotWidth) + "\" height=\"" +
         Num(plotHeight_) + "\"/></clipPath>\n" + Axes() + "<g clip-path=\"url(#" + clip +
         ")\">\n" + body_ + "</g>\n" + Legend(slots) + "</svg>\n";
}

}  // namespace lutorix
