/*
 * Checks tick counting, the packed 64-bit form and calendar arithmetic of the date type against
 * values worked out by hand. Tests that convert between local time and UTC hold a ScopedTimeZone
 * for Central Europe, so the machine's own zone does not decide their result. The packed form
 * keeps the kind in the top two bits and the ticks below them.
 */
#include "model/date_time.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "scoped_time_zone.h"

namespace {

using VelModel::VelDateTime;
using VelModel::VelDateTimeKind;

// Days from 0001-01-01 to 1970-01-01 times ticks per day: 719,162 x 86,400 s x 10,000,000.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kLocalBits = std::int64_t{2} << 62;  // wraps to the sign bit

std::int64_t UtcTicksOfUnixSeconds(std::int64_t seconds) {
  return kUnixEpochTicks + seconds * VelDateTime::TicksPerSecond;
}

TEST(DateTime, CivilDatesCountFromYearOne) {
  EXPECT_EQ(VelDateTime::FromCivil(1, 1, 1, 0, 0, 0, VelDateTimeKind::Utc).Ticks(), 0);
  EXPECT_EQ(VelDateTime::FromCivil(1970, 1, 1, 0, 0, 0, VelDateTimeKind::Utc).Ticks(),
            kUnixEpochTicks);
  EXPECT_EQ(VelDateTime::FromCivil(9999, 12, 31, 23, 59, 59, VelDateTimeKind::Utc).Ticks(),
            VelDateTime::MaxTicks - (VelDateTime::TicksPerSecond - 1));
  // 2023 has no 29 February; such a date gives tick 0 instead of rolling over to 1 March.
  EXPECT_EQ(VelDateTime::FromCivil(2023, 2, 29, 0, 0, 0, VelDateTimeKind::Utc),
            VelDateTime(0, VelDateTimeKind::Utc));
}

TEST(DateTime, LocalTimesPackTheirUtcInstantWithKindBits) {
  const ScopedTimeZone zone(kCentralEurope);
  struct Case {
    VelDateTime local;
    std::int64_t utcUnixSeconds;
  };
  // Each sum is midnight UTC of that date plus the UTC hour: 39600 s is 11 h, 36000 s is 10 h.
  const Case cases[] = {
      // 2024-01-15 12:00 CET is 11:00 UTC; 2024-07-15 12:00 CEST is 10:00 UTC.
      {VelDateTime::FromCivil(2024, 1, 15, 12, 0, 0, VelDateTimeKind::Local), 1705276800 + 39600},
      {VelDateTime::FromCivil(2024, 7, 15, 12, 0, 0, VelDateTimeKind::Local), 1721001600 + 36000},
  };
  for (const Case& c : cases) {
    const std::int64_t packed = c.local.ToBinary();
    EXPECT_LT(packed, 0);
    // The OR acts as an addition because valid ticks stay below bit 62 and leave the kind bits
    // free.
    EXPECT_EQ(packed, kLocalBits | UtcTicksOfUnixSeconds(c.utcUnixSeconds));
    EXPECT_EQ(VelDateTime::FromBinary(packed), c.local);
  }
}

TEST(DateTime, UtcAndUnspecifiedPackTheirTicks) {
  const VelDateTime utc(123456789, VelDateTimeKind::Utc);
  EXPECT_EQ(utc.ToBinary(), (std::int64_t{1} << 62) | 123456789);
  EXPECT_EQ(VelDateTime::FromBinary(utc.ToBinary()), utc);
  EXPECT_EQ(VelDateTime::MinValue().ToBinary(), 0);
  EXPECT_EQ(VelDateTime::FromBinary(0), VelDateTime::MinValue());
}

TEST(DateTime, PackedValuesThatAreNoDateAreRefused) {
  EXPECT_FALSE(VelDateTime::FromBinary(-1));  // kind bits 3
  // One tick past the maximum still fits below bit 62, so the kind bits are 0 and only the range
  // makes it invalid.
  EXPECT_FALSE(VelDateTime::FromBinary(VelDateTime::MaxTicks + 1));
  EXPECT_TRUE(VelDateTime::FromBinary(VelDateTime::MaxTicks));
}

TEST(DateTime, DayArithmeticKeepsTheWallClockAcrossDaylightSaving) {
  const ScopedTimeZone zone(kCentralEurope);
  // The night of 2024-03-31 loses an hour.
  const VelDateTime before = VelDateTime::FromCivil(2024, 3, 30, 12, 0, 0, VelDateTimeKind::Local);
  const VelDateTime after = before.AddDays(1);
  EXPECT_EQ(after, VelDateTime::FromCivil(2024, 3, 31, 12, 0, 0, VelDateTimeKind::Local));
  EXPECT_EQ((after.ToUniversalTime().Ticks() - before.ToUniversalTime().Ticks()) /
                VelDateTime::TicksPerSecond,
            23 * 3600);
  // Seconds move the wall clock too: noon less 12 h is 00:00 on the 31st. Counted as elapsed time
  // it would be 23:00 on the 30th, because of the lost hour.
  EXPECT_EQ(after.AddSeconds(-3600 * 12).Date(), after.Date());
  EXPECT_EQ(after.AddSeconds(-3600 * 12 - 1).Date(), before.Date());
}

TEST(DateTime, NowIsLocalAndFollowsTheTestClock) {
  const ScopedTimeZone zone(kCentralEurope);
  const VelDateTime utc = VelDateTime::FromCivil(2024, 7, 1, 22, 30, 0, VelDateTimeKind::Utc);
  VelDateTime::SetNowForTests(utc);
  EXPECT_EQ(VelDateTime::Now(),
            VelDateTime::FromCivil(2024, 7, 2, 0, 30, 0, VelDateTimeKind::Local));
  // Removes the fixed time, so that Now reads the real clock again here and in later tests.
  VelDateTime::SetNowForTests(std::nullopt);
  const VelDateTime real = VelDateTime::Now();
  EXPECT_EQ(real.Kind(), VelDateTimeKind::Local);
  EXPECT_GT(real.Ticks(),
            VelDateTime::FromCivil(2024, 1, 1, 0, 0, 0, VelDateTimeKind::Local).Ticks());
}

TEST(DateTime, KindNames) {
  EXPECT_STREQ(VelModel::VelDateTimeKindName(VelDateTimeKind::Unspecified), "Unspecified");
  EXPECT_STREQ(VelModel::VelDateTimeKindName(VelDateTimeKind::Utc), "Utc");
  EXPECT_STREQ(VelModel::VelDateTimeKindName(VelDateTimeKind::Local), "Local");
}

}  // namespace
