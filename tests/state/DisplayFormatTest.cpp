// The text forms of numbers, dates and the refill countdown.

#include "state/DisplayFormat.h"

#include "platform/time/LocalDateTime.h"
#include "state/ClsComFun.h"
#include "state/GameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct NumberCase {
    double value;
    const char* grouped; // "#,##0"
    const char* orEmpty; // "#,###"
};

// Rounding comes before everything else. 999.5 becomes 1000 and so gains a separator, 2.5 gives 3
// rather than the even 2, and -0.4 becomes a zero without a minus sign. The second form is empty
// for whatever rounds to zero, not just for zero itself. 1e21 is beyond 64-bit integers, so the
// digits can't come from such a cast.
TEST(DisplayFormat, GroupedFormsRoundHalvesAwayFromZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<NumberCase> cases = {
        {0, "0", ""},
        {0.4, "0", ""},
        {-0.4, "0", ""},
        {0.5, "1", "1"},
        {-0.5, "-1", "-1"},
        {2.5, "3", "3"},
        {999, "999", "999"},
        {999.5, "1,000", "1,000"},
        {1000, "1,000", "1,000"},
        {1234.5, "1,235", "1,235"},
        {-1234.5, "-1,235", "-1,235"},
        {12345, "12,345", "12,345"},
        {123456, "123,456", "123,456"},
        {1234567, "1,234,567", "1,234,567"},
        {-100000, "-100,000", "-100,000"},
        {1e21, "1,000,000,000,000,000,000,000", "1,000,000,000,000,000,000,000"},
        {std::nan(""), "NaN", "NaN"},
        {inf, "Infinity", "Infinity"},
        {-inf, "-Infinity", "-Infinity"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DisplayFormat::Grouped(c.value), c.grouped);
        EXPECT_EQ(DisplayFormat::GroupedOrEmpty(c.value), c.orEmpty);
    }
    // The largest double is written out in full, not cut.
    EXPECT_EQ(DisplayFormat::Grouped(std::numeric_limits<double>::max()).size(), 309U + 102U);
}

TEST(DisplayFormat, PlainIntegersHaveNoGrouping) {
    EXPECT_EQ(DisplayFormat::Plain(0), "0");
    EXPECT_EQ(DisplayFormat::Plain(-12), "-12");
    EXPECT_EQ(DisplayFormat::Plain(1234567), "1234567");
}

TEST(DisplayFormat, ShortDateFollowsTheSelectedLanguage) {
    // One second before midnight, so any shift of the time would show as a wrong day.
    const DateTime date = LocalDateTime::FromFields({2024, 3, 7, 23, 59, 59, 0});
    EXPECT_EQ(DisplayFormat::ShortDate(date, 1), "2024. 3. 7.");
    EXPECT_EQ(DisplayFormat::ShortDate(date, 0), "3/7/2024");
    EXPECT_EQ(DisplayFormat::ShortDate(date, 2), "3/7/2024"); // anything but 1 is English
    EXPECT_EQ(DisplayFormat::ShortDate(LocalDateTime::FromFields({2031, 12, 25}), 0), "12/25/2031");
    // The earliest date (a cloud-loaded ranking row) still formats.
    EXPECT_EQ(DisplayFormat::ShortDate(DateTime{}, 0), "1/1/0001");
}

TEST(ClsComFunTimedisplay, ShowsTheTwoLargestUnits) {
    // Units below the two shown are dropped, not rounded: 90061 seconds is 1 day, 1 hour, 1 minute
    // and 1 second, and shows as "1D 1H". For 1e9, 11574 days leave 6400 seconds, which is one
    // full hour. Only seconds are rounded, after the minutes are split off, so 3599.6 gives 59
    // minutes and 60 seconds. Zero, negative and non-finite times give "0" without a unit, unlike
    // 0.4, which gives "0S".
    const struct {
        float time;
        const char* text;
    } cases[] = {
        {0, "0"},
        {0.4f, "0S"}, // above zero, rounds to zero
        {0.5f, "1S"},
        {45, "45S"},
        {59.6f, "60S"}, // seconds round up without carrying into minutes
        {60, "1M 0S"},
        {125, "2M 5S"},
        {3599.6f, "59M 60S"},
        {3600, "1H 0M"},
        {3725, "1H 2M"},
        {86399, "23H 59M"},
        {86400, "1D 0H"},
        {90061, "1D 1H"},
        {900, "15M 0S"},
        {1e9f, "11574D 1H"},
        {-0.4f, "0"},
        {-1, "0"},
        {-90061, "0"},
        {std::nanf(""), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(ClsComFun::Timedisplay(c.time), c.text);
    }
}

} // namespace
