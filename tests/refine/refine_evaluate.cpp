// Judges a calibration on a simulated panel: reads the panel's true response
// (the noise-free file tools/make_panel_csv.py writes with --truth) and a
// CT.dat, and prints for each profile how far the panel's grey lands from the
// profile's target, by CIEDE2000:
//
//   refine_evaluate TRUTH CT.dat [PROFILE]
//   <profile> TAB <mean> TAB <max> TAB <white> TAB <non-decreasing 1|0>
//
// With PROFILE, that profile's every input instead:
//   <input> TAB <CIEDE2000> TAB <Y> TAB <target Y> TAB <x> TAB <y>
//
// With --figures, each profile's figures as the report gives them for a
// prediction, here of the true panel (a verification's figures):
//   refine_evaluate --figures TRUTH CT.dat [PROFILE]
//   <profile> TAB <white CIEDE2000> TAB <white delta xy> TAB <mean> TAB <max>
//     TAB <gamma at 50 %> TAB <contrast> TAB <white Y, cd/m2>
//
// The target at input i is the profile's white at luminance
// Yb + (Yw - Yb) (i / 255)^exponent, Yb and Yw the luminance the panel shows
// at inputs 0 and 255, moved toward the true panel's black over the darkest
// inputs where the white is out of its reach (model/dark_target.h), seen
// with the target white at Yw as reference white (the report's measure).
// "Full" is skipped: it has no target white. The white's delta xy is its
// distance from the target white in x, y; the gamma at 50 % the effective
// exponent log((Y - Yb) / (Yw - Yb)) / log(1/2) of the grey at input 127.5;
// the contrast Yw / Yb.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/ct_dat_image.h"
#include "core/failure.h"
#include "model/dark_target.h"
#include "model/panel_model.h"
#include "report/calibration_profiles.h"
#include "report/colour_metrics.h"

namespace {

using lutorix::ColorTriple;

// The true panel: its black, and the light each channel adds above it at
// evenly spaced drive levels (linear in between).
struct TruePanel {
  ColorTriple black{};
  std::vector<ColorTriple> added[3];
  double step = 0;  // drive levels between two entries

  ColorTriple Added(int channel, double drive) const {
    const std::vector<ColorTriple>& table = added[channel];
    const double at = std::fmax(0.0, std::fmin(drive / step, double(table.size() - 1)));
    const std::size_t i = static_cast<std::size_t>(at);
    const std::size_t j = std::min(i + 1, table.size() - 1);
    const double t = at - static_cast<double>(i);
    ColorTriple v{};
    for (int k = 0; k < 3; ++k) v[k] = table[i][k] + t * (table[j][k] - table[i][k]);
    return v;
  }

  // The panel as a panel model, at every whole drive level.
  bool Model(lutorix::Failure& failure, lutorix::PanelModel* model) const {
    const double full = step * double(added[0].size() - 1);
    lutorix::PanelMeasurements m;
    const auto toXyy = [](const ColorTriple& v) {
      const double sum = v[0] + v[1] + v[2];
      return lutorix::Xyy{v[0] / sum, v[1] / sum, v[1]};
    };
    m.black = toXyy(black);
    for (double level = 0; level <= full; level += 1) {
      m.levels.push_back(level);
      if (level == 0) continue;
      for (int c = 0; c < 3; ++c) {
        ColorTriple drive{};
        drive[c] = level;
        m.ramps[c].push_back(toXyy(Light(drive)));
      }
      m.ramps[lutorix::kRampGrey].push_back(toXyy(Light({level, level, level})));
    }
    return lutorix::PanelModel::Build(failure, m, model);
  }

  ColorTriple Light(const ColorTriple& drive) const {
    ColorTriple xyz = black;
    for (int c = 0; c < 3; ++c) {
      const ColorTriple a = Added(c, drive[c]);
      for (int k = 0; k < 3; ++k) xyz[k] += a[k];
    }
    return xyz;
  }
};

bool ReadTruth(const std::string& path, TruePanel* panel) {
  std::ifstream in(path, std::ios::binary);
  const char* const names[3] = {"red", "green", "blue"};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& ch : line) ch = ch == ',' ? ' ' : ch;
    std::istringstream fields(line);
    std::string name;
    double level = 0;
    ColorTriple xyz{};
    if (!(fields >> name >> level >> xyz[0] >> xyz[1] >> xyz[2])) return false;
    if (name == "black") panel->black = xyz;
    for (int c = 0; c < 3; ++c) {
      if (name != names[c]) continue;
      if (panel->added[c].size() == 1) panel->step = level;
      panel->added[c].push_back(xyz);
    }
  }
  for (const auto& table : panel->added) {
    if (table.size() < 2 || table.size() != panel->added[0].size()) return false;
  }
  return panel->step > 0;
}

struct Verdict {
  double mean = 0, max = 0, white = 0;
  bool nonDecreasing = true;
  double whiteDeltaXy = 0, gammaAt50 = 0, contrast = 0, whiteY = 0;
};

Verdict Judge(const TruePanel& panel, const lutorix::PanelModel& model,
              const lutorix::CalibratedProfile& profile, bool print) {
  constexpr int kInputs = 256;
  constexpr double kTop = 255.0;
  const double full = panel.step * double(panel.added[0].size() - 1);
  std::vector<ColorTriple> light;
  for (int i = 0; i < kInputs; ++i)
    light.push_back(panel.Light(lutorix::DrivesAt(profile, i, full)));
  Verdict v;
  for (const auto& ramp : profile.ramps) {
    for (std::size_t i = 1; i < ramp.size(); ++i) v.nonDecreasing &= ramp[i] >= ramp[i - 1];
  }
  lutorix::Chromaticity target{};
  lutorix::XyzToChromaticity(profile.targetWhite, &target);
  const double black = light.front()[1], white = light.back()[1];
  const ColorTriple reference = lutorix::ChromaticityToXyz(target, white);
  std::vector<double> targetY;
  for (int i = 0; i < kInputs; ++i) {
    targetY.push_back(black + (white - black) * std::pow(i / kTop, profile.toneExponent));
  }
  const ColorTriple unit = lutorix::ChromaticityToXyz(target, 1.0);
  const std::vector<double> tint = lutorix::BlackTintShares(model, unit, targetY);
  for (int i = 0; i < kInputs; ++i) {
    const double y = targetY[i];
    const double e = lutorix::DeltaE2000(
        light[i], lutorix::DarkTarget(model, unit, y, tint[i]), reference);
    if (print) {
      lutorix::Chromaticity xy{};
      lutorix::XyzToChromaticity(light[i], &xy);
      std::printf("%d\t%.4f\t%.5f\t%.5f\t%.5f\t%.5f\n", i, e, light[i][1], y, xy[0], xy[1]);
    }
    v.mean += e / kInputs;
    v.max = std::fmax(v.max, e);
    if (i == kInputs - 1) v.white = e;
  }
  lutorix::Chromaticity whiteXy{};
  lutorix::XyzToChromaticity(light.back(), &whiteXy);
  v.whiteDeltaXy = std::hypot(whiteXy[0] - target[0], whiteXy[1] - target[1]);
  const double half = panel.Light(lutorix::DrivesAt(profile, kTop / 2, full))[1];
  v.gammaAt50 = std::log((half - black) / (white - black)) / std::log(0.5);
  v.contrast = white / black;
  v.whiteY = white;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const bool figures = argc > 1 && std::string(argv[1]) == "--figures";
  if (figures) {
    --argc;
    ++argv;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: refine_evaluate [--figures] TRUTH CT.dat [PROFILE]\n");
    return 2;
  }
  lutorix::Failure failure;
  TruePanel panel;
  if (!ReadTruth(argv[1], &panel)) {
    std::fprintf(stderr, "refine_evaluate: cannot read the panel: %s\n", argv[1]);
    return 2;
  }
  lutorix::PanelModel model;
  if (!panel.Model(failure, &model)) {
    std::fprintf(stderr, "refine_evaluate: %s: %s\n", failure.what.c_str(), argv[1]);
    return 2;
  }
  std::vector<lutorix::CalibratedProfile> profiles;
  const std::optional<lutorix::CtDatImage> image = lutorix::ReadCtDatInput(failure, argv[2]);
  if (!image) {
    std::fprintf(stderr, "refine_evaluate: cannot read the calibration: %s\n", argv[2]);
    return 2;
  }
  if (!lutorix::ProfilesFromImage(failure, *image, argv[2], &profiles)) {
    std::fprintf(stderr, "refine_evaluate: %s: %s\n", failure.what.c_str(), argv[2]);
    return 2;
  }
  for (const lutorix::CalibratedProfile& profile : profiles) {
    if (profile.nativeWhite) continue;
    if (figures) {
      if (argc == 4 && profile.name != argv[3]) continue;
      const Verdict v = Judge(panel, model, profile, false);
      std::printf("%s\t%.4f\t%.5f\t%.4f\t%.4f\t%.4f\t%.1f\t%.3f\n", profile.name.c_str(), v.white,
                  v.whiteDeltaXy, v.mean, v.max, v.gammaAt50, v.contrast, v.whiteY);
      continue;
    }
    if (argc == 4) {
      if (profile.name == argv[3]) Judge(panel, model, profile, true);
      continue;
    }
    const Verdict v = Judge(panel, model, profile, false);
    std::printf("%s\t%.4f\t%.4f\t%.4f\t%d\n", profile.name.c_str(), v.mean, v.max, v.white,
                v.nonDecreasing ? 1 : 0);
  }
  return 0;
}
