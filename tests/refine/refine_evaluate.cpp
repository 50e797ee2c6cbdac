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
// "Full" is skipped: it has no target white. The grey is judged by the
// report's own computation (report/grey_prediction.h, JudgeGreys): the
// white's delta xy is its distance from the target white in x, y; the gamma
// at 50 % the effective exponent of the grey at input 127.5; the contrast
// Yw / Yb.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/ct_dat_image.h"
#include "core/failure.h"
#include "model/panel_model.h"
#include "report/calibration_profiles.h"
#include "report/colour_metrics.h"
#include "report/grey_prediction.h"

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
  lutorix::GreyFigures figures;
  double whiteY = 0;  // cd/m2
  bool nonDecreasing = true;
};

// The profile's ramps played on the true panel, judged as the report judges
// a prediction.
Verdict Judge(const TruePanel& panel, const lutorix::PanelModel& model,
              const lutorix::CalibratedProfile& profile, bool print) {
  const double full = panel.step * double(panel.added[0].size() - 1);
  std::vector<lutorix::GreyLevel> levels(lutorix::kInputLevels);
  for (int i = 0; i < lutorix::kInputLevels; ++i) {
    lutorix::GreyLevel& level = levels[static_cast<std::size_t>(i)];
    level.input = i;
    level.drive = lutorix::DrivesAt(profile, i, full);
    level.xyz = panel.Light(level.drive);
    lutorix::XyzToChromaticity(level.xyz, &level.xy);
  }
  lutorix::Chromaticity target{};
  lutorix::XyzToChromaticity(profile.targetWhite, &target);
  const double halfY = panel.Light(lutorix::DrivesAt(profile, lutorix::kTopInput / 2, full))[1];
  Verdict v;
  v.figures = lutorix::JudgeGreys(model, profile, target, halfY, &levels);
  v.whiteY = levels.back().xyz[1];
  for (const auto& ramp : profile.ramps) {
    for (std::size_t i = 1; i < ramp.size(); ++i) v.nonDecreasing &= ramp[i] >= ramp[i - 1];
  }
  if (print) {
    for (const lutorix::GreyLevel& level : levels) {
      std::printf("%d\t%.4f\t%.5f\t%.5f\t%.5f\t%.5f\n", static_cast<int>(level.input), level.deltaE,
                  level.xyz[1], level.targetY, level.xy[0], level.xy[1]);
    }
  }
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
      const lutorix::GreyFigures& f = v.figures;
      std::printf("%s\t%.4f\t%.5f\t%.4f\t%.4f\t%.4f\t%.1f\t%.3f\n", profile.name.c_str(),
                  f.whiteDeltaE, f.whiteDeltaXy, f.meanDeltaE, f.maxDeltaE, f.gammaAt50, f.contrast,
                  v.whiteY);
      continue;
    }
    if (argc == 4) {
      if (profile.name == argv[3]) Judge(panel, model, profile, true);
      continue;
    }
    const Verdict v = Judge(panel, model, profile, false);
    std::printf("%s\t%.4f\t%.4f\t%.4f\t%d\n", profile.name.c_str(), v.figures.meanDeltaE,
                v.figures.maxDeltaE, v.figures.whiteDeltaE, v.nonDecreasing ? 1 : 0);
  }
  return 0;
}
