// The colour metrics in a build without LittleCMS: none of them.
#include <cmath>

#include "report/colour_metrics.h"

namespace lutorix {

bool ColourMetricsAvailable() { return false; }

bool XyzToChromaticity(const ColorTriple&, Chromaticity*) { return false; }

ColorTriple ChromaticityToXyz(const Chromaticity&, double) {
  return {std::nan(""), std::nan(""), std::nan("")};
}

double DeltaE2000(const ColorTriple&, const ColorTriple&, const ColorTriple&) {
  return std::nan("");
}

bool CorrelatedColourTemperature(const Chromaticity&, double*) { return false; }

bool DaylightChromaticity(double, Chromaticity*) { return false; }

bool DeltaUvFromDaylight(const Chromaticity&, double*) { return false; }

}  // namespace lutorix
