// Verdicts of a profile's metrics against its limits.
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
      {[](ProfileMetrics* m) { m->whiteDeltaE = 3.5; }, "white \xCE\x94" "E2000 3.50 > 3.00"},
      {[](ProfileMetrics* m) { m->whiteDeltaXy = 0.0071; }, "white \xCE\x94xy 0.0071 > 0.0050"},
      {[](ProfileMetrics* m) { m->gammaAt50 = 1.9; }, "gamma at 50 % off its target by 0.30 > 0.20"},
      {[](ProfileMetrics* m) { m->contrast = 250; }, "contrast 250 < 300"},
      {[](ProfileMetrics* m) { m->gammaAt50 = std::nan(""); },
       "gamma at 50 % not defined"},
      {[](ProfileMetrics* m) {
         m->meanGreyDeltaE = 2.6;
         m->maxGreyDeltaE = 6.5;
       },
       "mean grey \xCE\x94" "E2000 2.60 > 2.50; largest grey \xCE\x94" "E2000 6.50 > 6.00"},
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

TEST(PanelVerdict, ErrorWhenNotCalibratedFailWhenAProfileFails) {
  const LotTolerances limits;
  PanelResult result;
  result.failure = "measurement file not found: p.csv";
  EXPECT_EQ(PanelVerdict(result, limits), Verdict::kError);
  result.calibrated = true;
  result.profiles = {Good(), Good()};
  EXPECT_EQ(PanelVerdict(result, limits), Verdict::kPass);
  result.profiles[1].whiteDeltaXy = 0.01;
  EXPECT_EQ(PanelVerdict(result, limits), Verdict::kFail);
}

}  // namespace
}  // namespace lutorix
