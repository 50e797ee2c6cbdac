// A profile's grey target near black, as the refined calibration aims at it
// and the report and the judge of calibrations measure it. A panel's black is tinted
// (laptop panels' blacks are bluish); just above it a grey of the profile's
// white may need less than no light from a channel, and no drive shows it.
// There the target moves smoothly toward the panel's own black over the
// darkest inputs, as instrument-driven calibrators do, instead of driving a
// channel to 0 over many inputs:
//
//   target(i) = Y(i) W + share(i) (K - Yb W)
//
// W the profile's white (Y = 1), Y(i) the tone curve's luminance at input
// i, K the black's XYZ and Yb its luminance: at share 1 the black plus
// white light, at share 0 the white itself. The share is 1 at input 0 and
// falls as s(1 - i / span)^2 (s scaled so that every target from input 1
// up is within the panel's colours, at most 1) to 0 at input `span`: twice
// the highest input whose plain white target is out of reach. A panel whose
// black needs no roll-off gets none.
#pragma once

#include <vector>

#include "model/panel_model.h"

namespace lutorix {

// The share of the black's tint at each input 0..luminance.size() - 1, for
// the tone curve's luminances `luminance` (cd/m2, ascending from the
// black's) and the white `white` (XYZ, Y = 1). All 0 when every white
// target is within reach.
std::vector<double> BlackTintShares(const PanelModel& model, const ColorTriple& white,
                                    const std::vector<double>& luminance);

// The target XYZ at one input: Y W + share (K - Yb W).
ColorTriple DarkTarget(const PanelModel& model, const ColorTriple& white, double luminance,
                       double share);

}  // namespace lutorix
