#include "records/utc_time.h"

#include <gtest/gtest.h>

namespace lutorix {
namespace {

TEST(UtcTimeTest, TimestampsOfKnownMoments) {
  const struct {
    std::time_t moment;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {1798114503, "2026-12-24T12:15:03Z"},
      {4107542399, "2100-02-28T23:59:59Z"},
      {4107542400, "2100-03-01T00:00:00Z"},  // 2100 is no leap year
      {-1, "1969-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtcTimestamp(c.moment), c.text) << c.moment;
    EXPECT_TRUE(IsUtcTimestamp(c.text)) << c.text;
  }
}

TEST(UtcTimeTest, SinceTakesDatesAndTimes) {
  const struct {
    const char* text;
    const char* since;  // null: refused
  } cases[] = {
      {"2026-12-17", "2026-12-17T00:00:00Z"},
      {"2026-12-17T10:15:03Z", "2026-12-17T10:15:03Z"},
      {"2024-02-29", "2024-02-29T00:00:00Z"},
      {"2026-02-29", nullptr},
      {"2026-13-01", nullptr},
      {"2026-12-17T24:00:00Z", nullptr},
      {"2026-12-17T10:15:03", nullptr},
      {"2026-12-17 10:15:03Z", nullptr},
      {"17.12.2026", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string since;
    EXPECT_EQ(SinceTimestamp(c.text, &since), c.since != nullptr) << c.text;
    if (c.since != nullptr) {
      EXPECT_EQ(since, c.since);
    }
  }
}

}  // namespace
}  // namespace lutorix
