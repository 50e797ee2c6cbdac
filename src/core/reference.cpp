#include "core/reference.h"

#include <cmath>

namespace lutorix {

namespace {

ReferenceCurves BuildReferenceCurves(const LevelScale& scale) {
  ReferenceCurves r;
  for (int k = 0; k < kLevelCount; ++k) {
    const double level = scale.grid[k];
    // Quotient first: in 8-bit mode this is exactly 257 x level.
    r.linearGrid.push_back({level, (scale.outputMax / scale.inputMax) * level});
  }
  const int n = scale.inputMax == 127.0 ? 128 : 256;
  for (int i = 0; i < n; ++i) {
    r.linearFull.push_back({double(i), i / scale.inputMax * scale.outputMax});
  }
  for (int i = 0; i < n; ++i) {
    // The square root passes through single precision before it is scaled.
    const float root = static_cast<float>(std::pow(i / scale.inputMax, 0.5));
    r.sqrt.push_back({double(i), static_cast<double>(root) * scale.outputMax});
  }
  std::size_t cursor = 0;
  for (std::size_t k = 0; k < r.sqrt.size() && cursor < r.linearGrid.size(); ++k) {
    if (static_cast<double>(k) == r.linearGrid[cursor].x) {
      const double s = r.sqrt[k].y;
      r.gamma22Grid.push_back(
          {r.linearGrid[cursor].x, std::pow(s / scale.outputMax, 2.2) * scale.outputMax});
      ++cursor;
    }
  }
  return r;
}

}  // namespace

const std::map<int, ColorTriple>& WhitePoints() {
  static const std::map<int, ColorTriple> whites{
      {0, kWhiteD50},   {1, kWhiteD65},   {2, kWhite9300K},  {3, kWhite5600K},
      {4, kWhite4700K}, {5, kWhite4400K}, {6, kWhiteD65Copy}};
  return whites;
}

const ReferenceCurves& ReferenceCurvesFor(const LevelScale& scale) {
  static const ReferenceCurves eightBit = BuildReferenceCurves(LevelScale::For(false));
  static const ReferenceCurves sevenBit = BuildReferenceCurves(LevelScale::For(true));
  return scale.SevenBit() ? sevenBit : eightBit;
}

std::vector<Curve> InitialControlCurves(const LevelScale& scale) {
  const ReferenceCurves& r = ReferenceCurvesFor(scale);
  std::vector<Curve> curves(kCurveTypeCount, r.linearGrid);
  for (int t = 18; t < kCurveTypeCount; ++t) curves[t] = r.gamma22Grid;
  return curves;
}

}  // namespace lutorix
