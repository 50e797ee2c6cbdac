// The colour metrics through LittleCMS.
#include <lcms2.h>

#include <cmath>

#include "report/colour_metrics.h"

namespace lutorix {

namespace {

cmsCIEXYZ ToCms(const ColorTriple& xyz) { return {xyz[0], xyz[1], xyz[2]}; }

// CIE 1960 (u, v) of a chromaticity.
Chromaticity Uv1960(const Chromaticity& xy) {
  const double d = -2 * xy[0] + 12 * xy[1] + 3;
  return {4 * xy[0] / d, 6 * xy[1] / d};
}

}  // namespace

bool ColourMetricsAvailable() { return true; }

bool XyzToChromaticity(const ColorTriple& xyz, Chromaticity* xy) {
  if (!(xyz[0] + xyz[1] + xyz[2] > 0)) return false;
  const cmsCIEXYZ in = ToCms(xyz);
  cmsCIExyY out;
  cmsXYZ2xyY(&out, &in);
  *xy = {out.x, out.y};
  return true;
}

ColorTriple ChromaticityToXyz(const Chromaticity& xy, double luminance) {
  const cmsCIExyY in{xy[0], xy[1], luminance};
  cmsCIEXYZ out;
  cmsxyY2XYZ(&out, &in);
  return {out.X, out.Y, out.Z};
}

double DeltaE2000(const ColorTriple& a, const ColorTriple& b, const ColorTriple& white) {
  const cmsCIEXYZ ca = ToCms(a), cb = ToCms(b), cw = ToCms(white);
  cmsCIELab la, lb;
  cmsXYZ2Lab(&cw, &la, &ca);
  cmsXYZ2Lab(&cw, &lb, &cb);
  return cmsCIE2000DeltaE(&la, &lb, 1.0, 1.0, 1.0);
}

bool CorrelatedColourTemperature(const Chromaticity& xy, double* kelvin) {
  const cmsCIExyY in{xy[0], xy[1], 1.0};
  double t = 0;
  if (!cmsTempFromWhitePoint(&t, &in) || !std::isfinite(t) || t <= 0) return false;
  *kelvin = t;
  return true;
}

bool DaylightChromaticity(double kelvin, Chromaticity* xy) {
  cmsCIExyY out;
  if (!cmsWhitePointFromTemp(&out, kelvin)) return false;
  *xy = {out.x, out.y};
  return true;
}

bool DeltaUvFromDaylight(const Chromaticity& xy, double* duv) {
  double kelvin = 0;
  Chromaticity daylight;
  if (!CorrelatedColourTemperature(xy, &kelvin) || !DaylightChromaticity(kelvin, &daylight)) {
    return false;
  }
  const Chromaticity p = Uv1960(xy), q = Uv1960(daylight);
  const double distance = std::hypot(p[0] - q[0], p[1] - q[1]);
  *duv = p[1] >= q[1] ? distance : -distance;
  return true;
}

}  // namespace lutorix
