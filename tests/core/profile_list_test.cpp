#include "core/profile_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lutorix {
namespace {

// The numbering every reader of the table relies on: the ramps of key k are
// k, k + 6, k + 12 (Rec.709: 18, 19, 20), "Full"'s 21, 22, 23, and each of
// the 24 numbers belongs to one profile and channel.
TEST(ProfileList, CurveTypesFollowTheWhiteKeys) {
  std::set<unsigned> ramps;
  for (const ProfileInfo& p : kProfiles) {
    for (unsigned c = 0; c < 3; ++c) {
      const unsigned expected = p.whiteKey == kNativeWhiteKey ? 21 + c
                                : p.whiteKey == 6             ? 18 + c
                                                              : unsigned(p.whiteKey) + 6 * c;
      EXPECT_EQ(p.rampList[c], expected) << p.name;
      ramps.insert(p.rampList[c]);
      std::size_t owner = 0;
      int channel = -1;
      ASSERT_TRUE(FindRampOwner(p.rampList[c], &owner, &channel));
      EXPECT_EQ(&kProfiles[owner], &p);
      EXPECT_EQ(channel, static_cast<int>(c));
    }
  }
  EXPECT_EQ(ramps.size(), 24u);
  std::size_t owner = 0;
  int channel = 0;
  EXPECT_FALSE(FindRampOwner(24, &owner, &channel));
}

TEST(ProfileList, FindsProfilesByNameAndByKey) {
  for (int key = 0; key < kWhiteKeyCount; ++key) {
    const ProfileInfo* p = ProfileOfWhiteKey(key);
    ASSERT_NE(p, nullptr) << key;
    EXPECT_EQ(FindProfileNamed(p->name), p);
    EXPECT_EQ(p->white[1], 1.0) << p->name;  // whites are normalised to Y = 1
  }
  EXPECT_EQ(ProfileOfWhiteKey(kNativeWhiteKey), nullptr);
  EXPECT_EQ(ProfileOfWhiteKey(kWhiteKeyCount), nullptr);
  EXPECT_EQ(FindProfileNamed("Full"), &kProfiles[kFullProfile]);
  EXPECT_EQ(FindProfileNamed("full"), nullptr);  // names match exactly
  EXPECT_EQ(FindProfileNamed(std::string("Full\0x", 6)), nullptr);
  // Rec.709 takes the D65 white and corrections of "sRGB (Default)".
  const ProfileInfo* rec709 = FindProfileNamed("Rec.709");
  const ProfileInfo* d65 = FindProfileNamed("sRGB (Default)");
  EXPECT_EQ(rec709->correctionKey, d65->whiteKey);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rec709->white[i], d65->white[i]);
}

}  // namespace
}  // namespace lutorix
