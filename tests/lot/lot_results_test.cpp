// Verdicts of a profile's figures, with their likely ranges, and of the
// panel's own colours against their limits.
#include "lot/lot_results.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

ProfileMetrics Good() {
  ProfileMetrics m;
  m.profile = "sRGB (Default)";
  m.whiteDeltaE = 0.5;
  m.whiteDeltaXy = 0.001;
  m.meanGreyDeltaE = 0.6;
  m.maxGreyDeltaE = 1.5;
  m.gammaAt50 = 2.25;
  m.targetGamma = 2.2;
  m.contrast = 1000;
  return m;
}

TEST(Judge, EachLimitMissedIsNamed) {
  const ProfileTolerances limits;
  const struct {
    void (*change)(ProfileMetrics*);
    const char* reason;
  } cases[] = {
      {[](ProfileMetrics*) {}, ""},
      {[](ProfileMetrics* m) { m->whiteDeltaE = 5.5; },
       "white \xCE\x94"
       "E2000 5.50 > 5.00"},
      {[](ProfileMetrics* m) { m->whiteDeltaXy = 0.0071; }, "white \xCE\x94xy 0.0071 > 0.0050"},
      {[](ProfileMetrics* m) { m->gammaAt50 = 1.9; },
       "gamma at 50 % off its target by 0.30 > 0.20"},
      {[](ProfileMetrics* m) { m->contrast = 250; }, "contrast 250 < 300"},
      {[](ProfileMetrics* m) { m->gammaAt50 = std::nan(""); }, "gamma at 50 % not defined"},
      {[](ProfileMetrics* m) {
         m->meanGreyDeltaE = 5.1;
         m->maxGreyDeltaE = 7.5;
       },
       "mean grey \xCE\x94"
       "E2000 5.10 > 5.00; largest grey \xCE\x94"
       "E2000 7.50 > 6.50"},
  };
  for (const auto& c : cases) {
    ProfileMetrics m = Good();
    c.change(&m);
    const ProfileVerdict v = Judge(m, limits);
    EXPECT_EQ(v.reason, c.reason);
    EXPECT_EQ(v.verdict, *c.reason ? Verdict::kFail : Verdict::kPass) << c.reason;
  }
}

TEST(Judge, AValueAtItsLimitPassesAndOneJustPastItFails) {
  // Gamma's limit and target are chosen so that their difference is exact.
  ProfileTolerances limits;
  limits.gammaAt50 = 0.25;
  struct Case {
    const char* name;
    void (*set)(ProfileMetrics*, double);
    double limit, past;
  };
  const auto up = [](double v) { return std::nextafter(v, INFINITY); };
  const Case cases[] = {
      {"white dE", [](ProfileMetrics* m, double v) { m->whiteDeltaE = v; }, limits.whiteDeltaE,
       up(limits.whiteDeltaE)},
      {"white dxy", [](ProfileMetrics* m, double v) { m->whiteDeltaXy = v; }, limits.whiteDeltaXy,
       up(limits.whiteDeltaXy)},
      {"mean grey", [](ProfileMetrics* m, double v) { m->meanGreyDeltaE = v; },
       limits.meanGreyDeltaE, up(limits.meanGreyDeltaE)},
      {"largest grey", [](ProfileMetrics* m, double v) { m->maxGreyDeltaE = v; },
       limits.maxGreyDeltaE, up(limits.maxGreyDeltaE)},
      // The target is 2.25: 2.5 and 2.0 lie 0.25 from it.
      {"gamma above", [](ProfileMetrics* m, double v) { m->gammaAt50 = v; }, 2.5, up(2.5)},
      {"gamma below", [](ProfileMetrics* m, double v) { m->gammaAt50 = v; }, 2.0,
       std::nextafter(2.0, 0.0)},
      {"contrast", [](ProfileMetrics* m, double v) { m->contrast = v; }, limits.minContrast,
       std::nextafter(limits.minContrast, 0.0)},
  };
  for (const Case& c : cases) {
    ProfileMetrics m = Good();
    m.targetGamma = 2.25;
    m.gammaAt50 = 2.25;
    c.set(&m, c.limit);
    EXPECT_EQ(Judge(m, limits).verdict, Verdict::kPass) << c.name << " at its limit";
    c.set(&m, c.past);
    EXPECT_EQ(Judge(m, limits).verdict, Verdict::kFail) << c.name << " just past its limit";
  }
}

TEST(Judge, NoLimitPassesAnyValueEvenUndefined) {
  ProfileMetrics m = Good();
  m.gammaAt50 = std::nan("");
  m.whiteDeltaE = 40;
  m.contrast = 3;
  EXPECT_EQ(Judge(m, DefaultTolerances("Full")).verdict, Verdict::kPass);
  m.contrast = INFINITY;  // no black at all
  EXPECT_EQ(Judge(m, DefaultTolerances("Full")).verdict, Verdict::kPass);
}

// The likely range decides: pass when it keeps the limit, fail when it lies
// wholly beyond, retest when the limit falls within; the prediction itself
// always belongs to the range (a refined white of 0 with a range above it).
TEST(Judge, TheLikelyRangeDecides) {
  ProfileTolerances limits;
  limits.whiteDeltaE = 1.0;
  limits.meanGreyDeltaE = 1.0;
  const struct {
    double value, low, high;
    Verdict verdict;
    const char* reason;
  } cases[] = {
      {0.5, 0.4, 0.9, Verdict::kPass, ""},
      {0.5, 0.4, 1.0, Verdict::kPass, ""},  // the range's top at the limit
      {0.5, 0.4, std::nextafter(1.0, 2.0), Verdict::kRetest,
       "0.50 (likely 0.40 to 1.00) may exceed 1.00"},  // and just past it
      {0.8, 0.6, 1.2, Verdict::kRetest, "0.80 (likely 0.60 to 1.20) may exceed 1.00"},
      {1.1, 0.9, 1.3, Verdict::kRetest, "1.10 (likely 0.90 to 1.30) may exceed 1.00"},
      {1.2, 1.0, 1.4, Verdict::kRetest, "1.20 (likely 1.00 to 1.40) may exceed 1.00"},
      {1.2, std::nextafter(1.0, 2.0), 1.4, Verdict::kFail, "1.20 (likely 1.00 to 1.40) > 1.00"},
      {1.4, 1.1, 1.6, Verdict::kFail, "1.40 (likely 1.10 to 1.60) > 1.00"},
      // The prediction below its range: the range reaches down to it.
      {0.0, 0.3, 1.4, Verdict::kRetest, "0.00 (likely 0.00 to 1.40) may exceed 1.00"},
      {0.0, 1.2, 1.5, Verdict::kRetest, "0.00 (likely 0.00 to 1.50) may exceed 1.00"},
      {1.2, 1.2, 1.2, Verdict::kFail, "1.20 > 1.00"},  // a range of nothing
      {NAN, NAN, NAN, Verdict::kFail, "nan > 1.00"},
  };
  for (const auto& c : cases) {
    for (const bool white : {true, false}) {
      ProfileMetrics m = Good();
      (white ? m.whiteDeltaE : m.meanGreyDeltaE) = c.value;
      (white ? m.likelyWhiteDeltaE : m.likelyMeanGreyDeltaE) = {c.low, c.high};
      const ProfileVerdict v = Judge(m, limits);
      EXPECT_EQ(v.verdict, c.verdict) << c.value << " " << c.low << " " << c.high;
      const std::string what = white ? "white \xCE\x94"
                                       "E2000 "
                                     : "mean grey \xCE\x94"
                                       "E2000 ";
      EXPECT_EQ(v.reason, *c.reason ? what + c.reason : "");
    }
  }
}

// A measured profile: a direct measure judged against the limit as it is;
// readings that contradict the prediction are never a pass.
TEST(Judge, MeasuredFiguresAgainstTheLimitAndAContradictionIsNoPass) {
  ProfileTolerances limits;
  limits.whiteDeltaE = 1.0;
  const struct {
    double white;
    const char* contradiction;
    Verdict verdict;
    const char* reason;
  } cases[] = {
      {0.99, "", Verdict::kPass, ""},
      {1.0, "", Verdict::kPass, ""},
      {1.01, "", Verdict::kFail,
       "white \xCE\x94"
       "E2000 1.01 > 1.00"},
      {0.5, "far off", Verdict::kRetest, "far off"},
      {1.2, "far off", Verdict::kFail,
       "white \xCE\x94"
       "E2000 1.20 > 1.00; far off"},
  };
  for (const auto& c : cases) {
    ProfileMetrics m = Good();
    m.measured = true;
    m.whiteDeltaE = c.white;
    m.contradiction = c.contradiction;
    const ProfileVerdict v = Judge(m, limits);
    EXPECT_EQ(v.verdict, c.verdict) << c.white << " " << c.contradiction;
    EXPECT_EQ(v.reason, c.reason);
    EXPECT_STREQ(BasisName(m), "measured");
  }
  EXPECT_STREQ(BasisName(Good()), "predicted");
}

TEST(Judge, AFailOutweighsARetestAndBothAreNamed) {
  ProfileTolerances limits;
  limits.whiteDeltaE = 1.0;
  ProfileMetrics m = Good();
  m.whiteDeltaE = 0.9;
  m.likelyWhiteDeltaE = {0.8, 1.1};
  m.contrast = 200;
  const ProfileVerdict v = Judge(m, limits);
  EXPECT_EQ(v.verdict, Verdict::kFail);
  EXPECT_EQ(v.reason,
            "white \xCE\x94"
            "E2000 0.90 (likely 0.80 to 1.10) may exceed 1.00; contrast 200 < 300");
}

// With level corrections the white and mean grey are judged from where the
// corrections aim them, with ranges as wide about them as about the figures.
TEST(Judge, LevelCorrectionsAreJudgedFromTheirAim) {
  ProfileTolerances limits;
  limits.whiteDeltaE = 2.0;
  limits.meanGreyDeltaE = 4.5;
  ProfileMetrics m = Good();
  m.whiteDeltaE = 3.0;  // the corrections move the white on purpose
  m.likelyWhiteDeltaE = {2.6, 3.3};
  m.aimedWhiteDeltaE = 1.2;
  EXPECT_EQ(Judge(m, limits).verdict, Verdict::kPass);  // 0.8 to 1.5
  m.aimedWhiteDeltaE = 1.8;
  EXPECT_EQ(Judge(m, limits).reason,
            "white \xCE\x94"
            "E2000 from the corrections' aim 1.80 (likely 1.40 to 2.10) may "
            "exceed 2.00");
  m.aimedWhiteDeltaE = 0.1;  // the range stops at 0
  m.aimedMeanGreyDeltaE = 4.7;
  m.likelyMeanGreyDeltaE = {0.5, 0.7};
  EXPECT_EQ(Judge(m, limits).reason,
            "mean grey \xCE\x94"
            "E2000 from the corrections' aim 4.70 "
            "(likely 4.60 to 4.80) > 4.50");
}

PanelNative SoundPanel() {
  PanelNative n;
  n.white = {0.3070, 0.3230};
  n.whiteY = 250;
  n.primaries = {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
  n.black = {0.31, 0.33, 0.25};
  n.contrast = 1000;
  return n;
}

TEST(JudgeNative, EachPanelLimitMissedIsNamed) {
  PanelTolerances gamut;
  gamut.minSrgbCoverage = 99;
  gamut.minP3Coverage = 80;
  const struct {
    void (*change)(PanelNative*);
    PanelTolerances limits;
    const char* reason;
  } cases[] = {
      {[](PanelNative*) {}, PanelTolerances(), ""},
      {[](PanelNative* n) { n->whiteY = 90; }, PanelTolerances(),
       "native white luminance 90.0 cd/m2 < 100.0 cd/m2"},
      {[](PanelNative* n) { n->black.Y = 1.2; }, PanelTolerances(),
       "black luminance (cd/m2) 1.200 > 1.000"},
      {[](PanelNative* n) { n->contrast = 250; }, PanelTolerances(), "native contrast 250 < 300"},
      {[](PanelNative* n) {
         n->white = {0.3627, 0.3290};
       },
       PanelTolerances(), "native white's distance in x, y from 0.3127, 0.3290 0.0500 > 0.0400"},
      // By hand: sRGB's triangle has an area of 0.11205, DCI-P3's 0.152,
      // and sRGB lies within DCI-P3: 73.7 %.
      {[](PanelNative*) {}, gamut, "DCI-P3 coverage 73.7 % < 80.0 %"},
      // Green lowered to 0.30, 0.50, within sRGB: an area of 0.08755.
      {[](PanelNative* n) {
         n->primaries[1] = {0.30, 0.50};
       },
       gamut, "sRGB coverage 78.1 % < 99.0 %; DCI-P3 coverage 57.6 % < 80.0 %"},
  };
  for (const auto& c : cases) {
    PanelNative n = SoundPanel();
    c.change(&n);
    const ProfileVerdict v = JudgeNative(n, c.limits);
    EXPECT_EQ(v.reason, c.reason);
    EXPECT_EQ(v.verdict, *c.reason ? Verdict::kFail : Verdict::kPass) << c.reason;
  }
}

// Each panel limit: a figure at it passes, one just past it fails (the
// panel's figures have no likely range: no retest).
TEST(JudgeNative, AFigureAtItsLimitPassesAndOneJustPastItFails) {
  PanelTolerances limits;
  // A window whose edge lies at an exact distance in x.
  limits.whiteX = 0.25;
  limits.whiteY = 0.3125;
  limits.whiteRadius = 0.125;
  const double srgb =
      GamutCoverage(SoundPanel().primaries, {{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}}});
  const double p3 =
      GamutCoverage(SoundPanel().primaries, {{{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}}});
  struct Case {
    const char* name;
    void (*set)(PanelNative*, PanelTolerances*, double);
    double at, past;
  };
  const auto down = [](double v) { return std::nextafter(v, 0.0); };
  const auto up = [](double v) { return std::nextafter(v, INFINITY); };
  const Case cases[] = {
      {"white luminance", [](PanelNative* n, PanelTolerances*, double v) { n->whiteY = v; },
       limits.minWhiteLuminance, down(limits.minWhiteLuminance)},
      {"black", [](PanelNative* n, PanelTolerances*, double v) { n->black.Y = v; }, limits.maxBlack,
       up(limits.maxBlack)},
      {"contrast", [](PanelNative* n, PanelTolerances*, double v) { n->contrast = v; },
       limits.minContrast, down(limits.minContrast)},
      {"native white",
       [](PanelNative* n, PanelTolerances*, double v) {
         n->white = {v, 0.3125};
       },
       0.375, up(0.375)},
      // The coverage is the panel's; the limit moves to it and just above.
      {"sRGB coverage", [](PanelNative*, PanelTolerances* l, double v) { l->minSrgbCoverage = v; },
       srgb, up(srgb)},
      {"DCI-P3 coverage", [](PanelNative*, PanelTolerances* l, double v) { l->minP3Coverage = v; },
       p3, up(p3)},
  };
  for (const Case& c : cases) {
    PanelNative n = SoundPanel();
    n.white = {0.25, 0.3125};
    PanelTolerances l = limits;
    c.set(&n, &l, c.at);
    EXPECT_EQ(JudgeNative(n, l).verdict, Verdict::kPass) << c.name << " at its limit";
    c.set(&n, &l, c.past);
    const ProfileVerdict past = JudgeNative(n, l);
    EXPECT_EQ(past.verdict, Verdict::kFail) << c.name << " just past its limit";
    EXPECT_EQ(past.reason.find(';'), std::string::npos) << past.reason;  // that limit alone
  }
}

TEST(GamutCoverage, ShareOfTheSpacesTriangleInsideThePanels) {
  using T = std::array<Chromaticity, 3>;
  const T srgb = {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
  const T p3 = {{{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}}};
  EXPECT_NEAR(GamutCoverage(srgb, srgb), 100, 1e-9);
  EXPECT_NEAR(GamutCoverage(p3, srgb), 100, 1e-9);  // P3 holds sRGB
  // The corners' order does not matter.
  EXPECT_NEAR(GamutCoverage({srgb[2], srgb[1], srgb[0]}, srgb), 100, 1e-9);
  // Half of sRGB: its green pulled halfway toward the middle of red-blue
  // halves the triangle's height over that edge.
  const Chromaticity mid = {(0.64 + 0.15) / 2, (0.33 + 0.06) / 2};
  const T half = {{srgb[0], {(0.30 + mid[0]) / 2, (0.60 + mid[1]) / 2}, srgb[2]}};
  EXPECT_NEAR(GamutCoverage(half, srgb), 50, 1e-9);
  EXPECT_EQ(GamutCoverage({{{0.1, 0.8}, {0.11, 0.8}, {0.1, 0.81}}}, srgb), 0);  // apart
}

TEST(PanelVerdict, ErrorWhenNotCalibratedElseTheWorstOfThePanelAndItsProfiles) {
  const LotTolerances limits;
  PanelResult result;
  result.failure = "measurement file not found: p.csv";
  EXPECT_EQ(PanelVerdict(result, limits), Verdict::kError);
  result.calibrated = true;
  result.native = SoundPanel();
  result.profiles = {Good(), Good()};
  EXPECT_EQ(PanelVerdict(result, limits), Verdict::kPass);
  result.profiles[0].likelyWhiteDeltaE = {4.5, 5.5};
  EXPECT_EQ(PanelVerdict(result, limits), Verdict::kRetest);
  result.profiles[1].whiteDeltaXy = 0.01;
  EXPECT_EQ(PanelVerdict(result, limits), Verdict::kFail);
  result.profiles = {Good()};
  result.native.whiteY = 50;
  EXPECT_EQ(PanelVerdict(result, limits), Verdict::kFail);
}

}  // namespace
}  // namespace lutorix
