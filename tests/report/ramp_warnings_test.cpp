#include "report/ramp_warnings.h"

#include <gtest/gtest.h>

#include <functional>

#include "report_test_support.h"

namespace lutorix {
namespace {

TEST(RampWarnings, NamesWhatIsWrongWithEachRamp) {
  struct Case {
    const char* name;
    std::function<void(Ramp&)> change;  // applied to an identity ramp
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"identity", [](Ramp&) {}, {}},
      {"all zero", [](Ramp& r) { r.fill(0); }, {"Green ramp is all zero"}},
      {"falls twice",
       [](Ramp& r) {
         r[100] = 10000;
         r[200] = 0xFFFF;
       },
       {"Green ramp is not monotonic: it falls at 2 input(s), first at input 100 "
        "(25443 to 10000)"}},
      {"clipped at the top",
       [](Ramp& r) { std::fill(r.begin() + 250, r.end(), 65535); },
       {"Green ramp is clipped: full scale over its top 6 inputs"}},
      {"full scale one input early is no clipping", [](Ramp& r) { r[254] = 65535; }, {}},
      {"clipped at the bottom",
       [](Ramp& r) { std::fill(r.begin(), r.begin() + 5, 0); },
       {"Green ramp is clipped: 0 over its first 5 inputs"}},
      {"ends low",
       [](Ramp& r) {
         for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint16_t>(i * 100);
       },
       {"Green ramp ends far below full scale: 39 % at input 255"}},
  };
  for (const Case& c : cases) {
    CalibratedProfile profile;
    profile.ramps.fill(lutorix_test::IdentityRamp());
    c.change(profile.ramps[1]);
    EXPECT_EQ(RampWarnings(profile), c.warnings) << c.name;
  }
}

TEST(RampWarnings, ComeInChannelOrder) {
  CalibratedProfile profile;
  profile.ramps[0] = lutorix_test::IdentityRamp();
  profile.ramps[2][255] = 1;  // blue: 0 up to the last input
  const std::vector<std::string> expected = {
      "Green ramp is all zero", "Blue ramp is clipped: 0 over its first 255 inputs",
      "Blue ramp ends far below full scale: 0 % at input 255"};
  EXPECT_EQ(RampWarnings(profile), expected);
}

}  // namespace
}  // namespace lutorix
