// Drive values that make the panel model show a wanted colour: the drive of
// a target XYZ, and the brightest grey of a target chromaticity.
#pragma once

#include <string>

#include "core/failure.h"
#include "model/panel_model.h"

namespace lutorix {

// CIE L*a*b* of `xyz` seen with the reference white `white` (both XYZ in
// one unit).
ColorTriple XyzToLab(const ColorTriple& xyz, const ColorTriple& white);

// The drive (R, G, B), each in 0..model.FullLevel(), whose predicted colour
// matches `target` (XYZ, Y in cd/m2): the balance solution near `start`
// (the luminance each channel must add, with the channels' light in its
// direction at `start`, turned into drives through their responses), then
// a few Newton steps on the three equations in CIE L*a*b* seen with the
// reference white `white`. Where the panel cannot show the target (in the
// darkest levels a tinted black may need a channel below zero) the result
// is the drive of the smallest L*a*b* difference the drive range allows, a
// miss in L* counting four times a miss in a* or b*.
ColorTriple SolveDrive(const PanelModel& model, const ColorTriple& target, const ColorTriple& white,
                       const ColorTriple& start);

struct BrightestGrey {
  double luminance = 0;  // cd/m2
  ColorTriple drive{};   // one channel at full drive
};

// The brightest colour of chromaticity `white` (XYZ, Y = 1) the panel
// shows: the channel that runs out first is at full drive and the other two
// make the chromaticity. False, with the failure recorded against
// `profile`, when the panel cannot show that chromaticity brighter than its
// black.
[[nodiscard]] bool FindBrightestGrey(Failure& failure, const PanelModel& model,
                                     const ColorTriple& white, const std::string& profile,
                                     BrightestGrey* top);

}  // namespace lutorix
