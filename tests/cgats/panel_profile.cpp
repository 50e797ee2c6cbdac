// Makes a simulated panel into an ICC display profile (written by
// LittleCMS), for ArgyllCMS's fake display (dispread -d fake measures the
// profile fake.icc in its working folder instead of a device):
//
//   panel_profile TRUTH OUT.icc
//
// TRUTH is the noise-free panel tools/make_panel_csv.py writes with --truth:
// its black, and the light each channel adds above it at drive levels 0,
// 1/16, .. 255. The panel must keep its primaries' chromaticity at every
// level (--drift 0), so that it is a matrix-shaper display: each channel's
// light is its light at full drive times a tone. The black is shared among
// the three channels (the mix of the primaries that gives it, which needs
// the black inside the primaries' triangle), so that the profile's RGB 0
// is the panel's black: the matrix columns are each channel's light at full
// drive plus its share of the black, the tone curves (4096 entries) run
// from that share to 1. Only the profile's relative values matter: the
// fake display scales its white to its own luminance.
#include <lcms2.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Xyz = std::array<double, 3>;

struct Truth {
  Xyz black{};
  std::vector<double> levels;
  std::array<std::vector<Xyz>, 3> added;  // by channel, at `levels`
};

bool ReadTruth(const std::string& path, Truth* truth) {
  std::ifstream in(path);
  std::string line;
  const char* const names[3] = {"red", "green", "blue"};
  while (std::getline(in, line)) {
    for (char& c : line) c = c == ',' ? ' ' : c == '\r' ? ' ' : c;
    std::istringstream fields(line);
    std::string name;
    double level;
    Xyz xyz;
    if (!(fields >> name >> level >> xyz[0] >> xyz[1] >> xyz[2])) continue;
    if (name == "black") truth->black = xyz;
    for (int c = 0; c < 3; ++c) {
      if (name != names[c]) continue;
      truth->added[c].push_back(xyz);
      if (c == 0) truth->levels.push_back(level);
    }
  }
  return !truth->levels.empty() && truth->added[1].size() == truth->levels.size() &&
         truth->added[2].size() == truth->levels.size();
}

// Solves m s = v for the 3x3 matrix m (columns m[0..2]) by Cramer's rule.
Xyz Solve(const std::array<Xyz, 3>& m, const Xyz& v) {
  const auto det = [](const std::array<Xyz, 3>& c) {
    return c[0][0] * (c[1][1] * c[2][2] - c[2][1] * c[1][2]) - c[1][0] * (c[0][1] * c[2][2] - c[2][1] * c[0][2]) +
           c[2][0] * (c[0][1] * c[1][2] - c[1][1] * c[0][2]);
  };
  const double d = det(m);
  Xyz s{};
  for (int i = 0; i < 3; ++i) {
    std::array<Xyz, 3> columns = m;
    columns[i] = v;
    s[i] = det(columns) / d;
  }
  return s;
}

// The added light's luminance at `level`, linear between the truth's levels.
double AddedY(const Truth& t, int channel, double level) {
  const double step = t.levels[1] - t.levels[0];
  const double at = std::fmin(level / step, double(t.levels.size() - 1));
  const std::size_t i = static_cast<std::size_t>(at);
  const std::size_t j = std::min(i + 1, t.levels.size() - 1);
  const double f = at - double(i);
  return t.added[channel][i][1] + f * (t.added[channel][j][1] - t.added[channel][i][1]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: panel_profile TRUTH OUT.icc\n");
    return 2;
  }
  Truth truth;
  if (!ReadTruth(argv[1], &truth)) {
    std::fprintf(stderr, "panel_profile: cannot read the panel: %s\n", argv[1]);
    return 2;
  }
  std::array<Xyz, 3> full;
  for (int c = 0; c < 3; ++c) full[c] = truth.added[c].back();
  const Xyz share = Solve(full, truth.black);
  if (share[0] < 0 || share[1] < 0 || share[2] < 0) {
    std::fprintf(stderr, "panel_profile: the black lies outside the primaries' triangle\n");
    return 2;
  }
  const auto xyOf = [](const Xyz& v) {
    const double sum = v[0] + v[1] + v[2];
    return cmsCIExyY{v[0] / sum, v[1] / sum, 1.0};
  };
  Xyz white = truth.black;
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 3; ++i) white[i] += full[c][i];
  }
  const cmsCIExyY whitePoint = xyOf(white);
  const cmsCIExyYTRIPLE primaries = {xyOf(full[0]), xyOf(full[1]), xyOf(full[2])};
  constexpr int kEntries = 4096;
  cmsToneCurve* curves[3];
  const double fullLevel = truth.levels.back();
  for (int c = 0; c < 3; ++c) {
    std::vector<cmsUInt16Number> table(kEntries);
    for (int e = 0; e < kEntries; ++e) {
      const double level = fullLevel * e / (kEntries - 1);
      const double tone = (share[c] + AddedY(truth, c, level) / full[c][1]) / (1 + share[c]);
      table[e] = static_cast<cmsUInt16Number>(std::lround(std::fmin(1.0, std::fmax(0.0, tone)) * 65535.0));
    }
    curves[c] = cmsBuildTabulatedToneCurve16(nullptr, kEntries, table.data());
  }
  cmsHPROFILE profile = cmsCreateRGBProfile(&whitePoint, &primaries, curves);
  for (cmsToneCurve* curve : curves) cmsFreeToneCurve(curve);
  if (profile == nullptr) {
    std::fprintf(stderr, "panel_profile: LittleCMS made no profile\n");
    return 3;
  }
  cmsSetProfileVersion(profile, 2.4);
  const bool saved = cmsSaveProfileToFile(profile, argv[2]);
  cmsCloseProfile(profile);
  if (!saved) {
    std::fprintf(stderr, "panel_profile: cannot write %s\n", argv[2]);
    return 4;
  }
  return 0;
}
