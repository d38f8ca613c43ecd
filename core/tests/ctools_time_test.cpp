/*
 * Freezes the device clock at a chosen local time and checks what CTools makes of it, so the
 * expected stamps are exact numbers. Tests that read the current time call SetLocal first, and
 * TearDown returns the shared clock to the system for the next test. The stamps count from
 * 1970-01-01 08:00 on the local wall clock, in whatever zone is set.
 */
#include "core/util/ctools.h"

#include "platform/engine/time.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>

namespace {

using Common::Util::CTools;
using engine::DeviceClock;

constexpr int64_t kSecond = 1000000;

// A fixed device clock; the zone is set per test.
class CToolsTimeTest : public ::testing::Test {
protected:
    void TearDown() override { DeviceClock::UseSystemClock(); }
    // Fixes the clock at the given local wall-clock time in a zone of offsetHours.
    static void SetLocal(int offsetHours, int y, int mo, int d, int h, int mi, int s, int64_t extraMicros = 0)
    {
        // The same offset goes into the zone and into the instant, so the device reads back
        // exactly this wall-clock time. Offset -5 at 15:00, for instance, is 20:00 UTC.
        DeviceClock::SetLocalOffset(offsetHours * 3600);
        DeviceClock::SetFixed(engine::ComposeTimeMicros(y, mo, d, h, mi, s, 0, offsetHours * 3600) + extraMicros);
    }
};

TEST_F(CToolsTimeTest, StampsCountFromEightOClockLocalAndRoundHalvesToEven)
{
    struct Case {
        int offsetHours;
        int hour, minute, second;
        int64_t extraMicros;
        int stamp;
    };
    const Case cases[] = {
        {8, 8, 0, 1, 0, 1},             // UTC+8: the Unix time
        {0, 8, 0, 1, 0, 1},             // any zone: the local wall clock counts
        {-5, 8, 0, 1, 0, 1},
        {8, 8, 0, 1, 500000, 2},        // 1.5 -> 2
        {8, 8, 0, 2, 500000, 2},        // 2.5 -> 2
        {8, 8, 0, 2, 499999, 2},
        {8, 8, 0, 2, 500001, 3},
        {8, 7, 59, 59, 500000, 0},      // -0.5 -> 0
        {8, 7, 59, 58, 500000, -2},     // -1.5 -> -2
    };
    for (const Case& c : cases) {
        SetLocal(c.offsetHours, 1970, 1, 1, c.hour, c.minute, c.second, c.extraMicros);
        EXPECT_EQ(CTools::GetTimeStamp(), c.stamp)
            << c.offsetHours << " " << c.hour << ":" << c.minute << ":" << c.second << "+" << c.extraMicros;
    }
}

TEST_F(CToolsTimeTest, StampsAreComputedIn64BitsAndRefusedBeyond32)
{
    // 11:14:07 at UTC+8 is 03:14:07 UTC, the last second a 32-bit int can hold. One second later
    // the int stamp throws while the 64-bit milliseconds go on.
    SetLocal(8, 2038, 1, 19, 11, 14, 7);
    EXPECT_EQ(CTools::GetTimeStamp(), INT_MAX);
    EXPECT_EQ(CTools::GetTimeStampMillis(), int64_t{INT_MAX} * 1000);
    SetLocal(8, 2038, 1, 19, 11, 14, 8);
    EXPECT_THROW(CTools::GetTimeStamp(), std::overflow_error);
    EXPECT_EQ(CTools::GetTimeStampMillis(), (int64_t{INT_MAX} + 1) * 1000);
}

TEST_F(CToolsTimeTest, MillisAreTruncated)
{
    SetLocal(8, 1970, 1, 1, 8, 0, 1, 999999);
    EXPECT_EQ(CTools::GetTimeStampMillis(), 1999);
    SetLocal(3, 2024, 5, 6, 7, 8, 9, 123456);
    // The device is at UTC+3, yet the expectation composes with 8 hours, because the wall clock is
    // read as if it were UTC+8.
    EXPECT_EQ(CTools::GetTimeStampMillis(), (engine::ComposeTimeMicros(2024, 5, 6, 7, 8, 9, 0, 8 * 3600) + 123456) / 1000);
}

TEST_F(CToolsTimeTest, StampFromADateAndBack)
{
    engine::DateTimeParts d{};
    d = {2024, 2, 29, 23, 59, 59, 500, 0, 0};
    // 59.5 lies between an odd and an even second, so it moves up to 60 and carries all the way
    // into 1 March.
    const int stamp = CTools::GetTimeStampFromDateTime(d); // .5 rounds to the even second
    EXPECT_EQ(stamp, static_cast<int>(engine::ComposeTimeMicros(2024, 3, 1, 0, 0, 0, 0, 8 * 3600) / kSecond));
    const engine::DateTimeParts back = CTools::GetDateTime(stamp);
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.month, 3);
    EXPECT_EQ(back.day, 1);
    EXPECT_EQ(back.hour, 0);

    const engine::DateTimeParts epoch = CTools::GetDateTime(0);
    EXPECT_EQ(epoch.year, 1970);
    EXPECT_EQ(epoch.month, 1);
    EXPECT_EQ(epoch.day, 1);
    EXPECT_EQ(epoch.hour, 8);
    EXPECT_EQ(epoch.minute, 0);
    EXPECT_EQ(epoch.second, 0);

    d = {2023, 2, 29, 0, 0, 0, 0, 0, 0};
    EXPECT_THROW(CTools::GetTimeStampFromDateTime(d), std::invalid_argument);
    d = {2023, 1, 1, 24, 0, 0, 0, 0, 0};
    EXPECT_THROW(CTools::GetTimeStampFromDateTime(d), std::invalid_argument);
    d = {2100, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_THROW(CTools::GetTimeStampFromDateTime(d), std::overflow_error);
}

TEST_F(CToolsTimeTest, SameDayOnTheEpochClock)
{
    // The epoch's clock starts at 08:00, which leaves 16 hours until the first midnight. The first
    // day therefore runs from -28800 to 57599, and negative stamps must fall into it too.
    const int midnight = 16 * 3600; // 1970-01-02 00:00:00 on the epoch's clock
    EXPECT_FALSE(CTools::IsTheSameDay(midnight - 1, midnight));
    EXPECT_TRUE(CTools::IsTheSameDay(midnight, midnight + 86399));
    EXPECT_FALSE(CTools::IsTheSameDay(midnight, midnight + 86400));
    EXPECT_TRUE(CTools::IsTheSameDay(-28800, midnight - 1)); // 1970-01-01 00:00 and 23:59:59
}

TEST_F(CToolsTimeTest, BeijingTimeAndLocalMillisSinceYearOne)
{
    SetLocal(-5, 2024, 3, 1, 15, 0, 0); // 20:00 UTC
    const engine::DateTimeParts bj = CTools::GetBeiJingDateTime();
    EXPECT_EQ(bj.year, 2024);
    EXPECT_EQ(bj.month, 3);
    EXPECT_EQ(bj.day, 2);
    EXPECT_EQ(bj.hour, 4);

    SetLocal(0, 1970, 1, 1, 0, 0, 0, 1999);
    EXPECT_EQ(CTools::GetTime_Local(), 62135596800001LL);
    SetLocal(8, 1970, 1, 1, 0, 0, 0);
    EXPECT_EQ(CTools::GetTime_Local(), 62135596800000LL);
    // The zone drops out of this count: 5000 microseconds into year 1 give 5, though the device
    // runs at UTC+1.
    SetLocal(1, 1, 1, 1, 0, 0, 0, 5000);
    EXPECT_EQ(CTools::GetTime_Local(), 5);
}

TEST_F(CToolsTimeTest, RandomValuesStayInTheHalfOpenRange)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = CTools::GetRandomValue(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Five values mean that -2 to 2 all came up; in 2000 even draws a missing one is practically
    // impossible.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(CTools::GetRandomValue(7, 7), 7);
    // The width here is 2^32 - 1, more than an int can hold, so int arithmetic on the bounds would
    // overflow.
    const int wide = CTools::GetRandomValue(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    EXPECT_THROW(CTools::GetRandomValue(3, 2), std::invalid_argument);
}

} // namespace
