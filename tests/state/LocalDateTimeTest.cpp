// Local date and time: calendar arithmetic, pattern formatting and parsing, the clock source.

#include "platform/time/LocalDateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Fields = LocalDateTime::Fields;

// Builds a local time through FromFields, so an impossible date throws here too. The fraction is
// in ticks, of which a second has 10,000,000.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::int64_t fraction = 0) {
    return LocalDateTime::FromFields({y, mo, d, h, mi, s, fraction});
}

TEST(LocalDateTime, TicksOfKnownDates) {
    EXPECT_EQ(At(1, 1, 1).ticks, 0);
    // Ticks are 100 ns units counted from 0001-01-01: 719,162 days of 864,000,000,000 ticks each.
    EXPECT_EQ(At(1970, 1, 1).ticks, 621'355'968'000'000'000);
    EXPECT_EQ(At(2000, 1, 1).ticks, 630'822'816'000'000'000);
    EXPECT_EQ(At(2000, 2, 29, 12, 34, 56).ticks, 630'874'244'960'000'000);
    // The last tick of the year 9999 is the upper end of the valid range, and MaxTicks + 1 is
    // rejected further down.
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 9'999'999).ticks, DateTime::MaxTicks);
    EXPECT_EQ(At(2024, 3, 7).kind, DateTimeKind::Local);
    // Days count from Sunday as 0, so Monday is 1 and Thursday 4.
    EXPECT_EQ(LocalDateTime::DayOfWeek(At(2024, 3, 7)), 4); // a Thursday
    EXPECT_EQ(LocalDateTime::DayOfWeek(At(1, 1, 1)), 1);    // a Monday
    // 1 * 3600 + 2 * 60 + 3 = 3723 seconds.
    EXPECT_EQ(LocalDateTime::TimeOfDay(At(2024, 3, 7, 1, 2, 3)), 3723 * DateTime::TicksPerSecond);
}

TEST(LocalDateTime, FieldsRoundTripOverTheWholeCalendar) {
    // Every fifth day from year 1 to 9999 with a changing time of day, leap days included.
    constexpr std::int64_t Step = 5 * LocalDateTime::TicksPerDay + 37'230'001'234;
    // Each step also moves the time of day on by 1 h 2 min 3 s and 1234 ticks, so hours, minutes,
    // seconds and fractions all vary. ASSERT stops at the first mismatch instead of reporting
    // hundreds of thousands of them.
    for (std::int64_t ticks = 0; ticks <= DateTime::MaxTicks; ticks += Step) {
        const Fields f = LocalDateTime::ToFields({ticks, DateTimeKind::Local});
        ASSERT_EQ(LocalDateTime::FromFields(f).ticks, ticks) << f.year << "-" << f.month << "-" << f.day;
    }
    EXPECT_EQ(LocalDateTime::ToFields(At(2024, 2, 29, 23, 59, 59, 1)), (Fields{2024, 2, 29, 23, 59, 59, 1}));
    // 1900 divides by 100 but not by 400, so it has no 29 February, and a wrong leap rule would
    // shift this date by a day.
    EXPECT_EQ(LocalDateTime::ToFields(At(1900, 3, 1)), (Fields{1900, 3, 1, 0, 0, 0, 0}));
}

TEST(LocalDateTime, InvalidDatesAreRejected) {
    // Each row breaks one field and leaves the later ones at zero. The last two rows bound the
    // fraction: it may run from 0 to TicksPerSecond - 1.
    const std::vector<Fields> invalid = {
        {2023, 2, 29},
        {1900, 2, 29},
        {2024, 4, 31},
        {2024, 13, 1},
        {2024, 0, 1},
        {0, 1, 1},
        {10000, 1, 1},
        {2024, 1, 0},
        {2024, 1, 1, 24},
        {2024, 1, 1, 0, 60},
        {2024, 1, 1, 0, 0, 60},
        {2024, 1, 1, 0, 0, 0, -1},
        {2024, 1, 1, 0, 0, 0, DateTime::TicksPerSecond},
    };
    for (const Fields& f : invalid) {
        EXPECT_THROW(LocalDateTime::FromFields(f), std::out_of_range) << f.year << "-" << f.month << "-" << f.day;
    }
    // The counterpart of 1900 above: 2000 divides by 400 and is a leap year.
    EXPECT_NO_THROW(LocalDateTime::FromFields({2000, 2, 29}));
    // The tick range is checked on the way out as well, by both ToFields and Format.
    EXPECT_THROW(LocalDateTime::ToFields({-1, DateTimeKind::Local}), std::out_of_range);
    EXPECT_THROW(LocalDateTime::ToFields({DateTime::MaxTicks + 1, DateTimeKind::Local}), std::out_of_range);
    EXPECT_THROW(LocalDateTime::Format({-1, DateTimeKind::Local}, "yyyy"), std::out_of_range);
}

TEST(LocalDateTime, FormatsByPattern) {
    // The fraction of 1,230,000 ticks is 0.123 s, so "fffffff" shows its trailing zeros and
    // "FFFFFFF" drops them.
    const DateTime t = At(2024, 3, 7, 9, 5, 2, 1'230'000);
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyyMMddHHmmss", "20240307090502"},
        {"yyyy-MM-dd HH:mm:ss", "2024-03-07 09:05:02"},
        {"M/d/yyyy", "3/7/2024"},
        {"yyyy. M. d.", "2024. 3. 7."},
        {"yy y", "24 24"},
        {"h:mm tt", "9:05 AM"},
        {"hh t", "09 A"},
        {"H", "9"},
        {"ddd, MMM d", "Thu, Mar 7"},
        {"dddd d MMMM", "Thursday 7 March"},
        {"ss.fff", "02.123"},
        {"ss.fffffff", "02.1230000"},
        {"ss.FFFFFFF", "02.123"},
        {"'day' d \\y", "day 7 y"},
        {"\"at\" HH", "at 09"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // One or two y give the year modulo 100, while quotes and a backslash make the letters
        // after them literal text.
        EXPECT_EQ(LocalDateTime::Format(t, c.pattern), c.text) << c.pattern;
    }
    // On the 12-hour clock, hour 0 is written as 12 AM and hour 12 as 12 PM.
    EXPECT_EQ(LocalDateTime::Format(At(2024, 3, 7, 0, 30), "hh:mm tt"), "12:30 AM");
    EXPECT_EQ(LocalDateTime::Format(At(2024, 3, 7, 12, 30), "hh:mm tt"), "12:30 PM");
    EXPECT_EQ(LocalDateTime::Format(At(2024, 3, 7, 23, 0), "h tt"), "11 PM");
    EXPECT_EQ(LocalDateTime::Format(At(5, 1, 1), "yyyy"), "0005");
    EXPECT_THROW(LocalDateTime::Format(t, "'open"), std::invalid_argument);
    // A tick is the seventh decimal of a second, so an eighth f has no digit to show.
    EXPECT_THROW(LocalDateTime::Format(t, "ffffffff"), std::invalid_argument);
}

TEST(LocalDateTime, ParsesWhatItFormats) {
    const std::vector<const char*> patterns = {"yyyyMMddHHmmss", "yyyy-MM-dd HH:mm:ss", "M/d/yyyy h:mm:ss tt",
                                               "dddd, MMMM d, yyyy HH:mm:ss.fffffff", "yyyy. M. d. H:m:s"};
    // The times are whole seconds because most of the patterns have no fraction field and would
    // lose one. Midnight and noon test the AM/PM pattern, and years 1 and 9999 test the ends of
    // the calendar.
    const std::vector<DateTime> times = {At(1, 1, 1), At(2024, 2, 29, 23, 59, 59), At(1999, 12, 31, 12, 0, 0),
                                         At(2024, 3, 7, 0, 0, 1), At(9999, 12, 31, 23, 59, 59)};
    for (const char* pattern : patterns) {
        for (const DateTime& t : times) {
            const std::string text = LocalDateTime::Format(t, pattern);
            const DateTime back = LocalDateTime::Parse(text, pattern);
            EXPECT_EQ(back.ticks, t.ticks) << pattern << " " << text;
            // A text carries no zone, so the kind differs from the Local of the input; that is why
            // ticks are compared and not whole DateTime values.
            EXPECT_EQ(back.kind, DateTimeKind::Unspecified);
        }
    }
    // The pattern has no date, so the remainder by a day keeps just the time: 12:30 AM is 30
    // minutes, or 1800 seconds, after midnight.
    EXPECT_EQ(LocalDateTime::Parse("12:30 AM", "hh:mm tt").ticks % LocalDateTime::TicksPerDay,
              1800 * DateTime::TicksPerSecond);
    // Two-digit years up to 49 fall in the 2000s and those from 50 in the 1900s. A month or day
    // missing from the pattern becomes 1.
    EXPECT_EQ(LocalDateTime::Parse("49", "yy").ticks, At(2049, 1, 1).ticks);
    EXPECT_EQ(LocalDateTime::Parse("50", "yy").ticks, At(1950, 1, 1).ticks);
    EXPECT_EQ(LocalDateTime::Parse("3/7/2024", "M/d/yyyy").ticks, At(2024, 3, 7).ticks);
    EXPECT_EQ(LocalDateTime::Parse("Thu 2024-03-07", "ddd yyyy-MM-dd").ticks, At(2024, 3, 7).ticks);
    // The hour is already on the 24-hour clock, so PM only has to agree with it and adds no
    // further 12.
    EXPECT_EQ(LocalDateTime::Parse("13:00 PM", "HH:mm tt").ticks % LocalDateTime::TicksPerDay,
              std::int64_t{13} * 3600 * DateTime::TicksPerSecond);
}

TEST(LocalDateTime, RejectsTextsThatDoNotMatch) {
    const struct {
        const char* text;
        const char* pattern;
    } cases[] = {
        {"2024-13-01 00:00:00", "yyyy-MM-dd HH:mm:ss"}, // no month 13
        {"2023-02-29 00:00:00", "yyyy-MM-dd HH:mm:ss"}, // not a leap year
        {"2024-03-07 24:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"2024-03-07 09:05:02x", "yyyy-MM-dd HH:mm:ss"}, // trailing text
        {"2024-03-07 09:05", "yyyy-MM-dd HH:mm:ss"},     // cut short
        {"2024-3-07 09:05:02", "yyyy-MM-dd HH:mm:ss"},   // MM needs two digits
        {"2024/03/07 09:05:02", "yyyy-MM-dd HH:mm:ss"},
        {"", "yyyyMMddHHmmss"},
        {"2024030709050", "yyyyMMddHHmmss"},
        {"20240307O90502", "yyyyMMddHHmmss"},
        {"-024-03-07 09:05:02", "yyyy-MM-dd HH:mm:ss"},
        {"13:00 PM", "hh:mm tt"},
        {"01:00 XM", "hh:mm tt"},
        {"Funday", "dddd"},
        {"Friday, March 7, 2024", "dddd, MMMM d, yyyy"}, // 2024-03-07 was a Thursday
        {"Fri 2024-03-07", "ddd yyyy-MM-dd"},
        {"13:00 AM", "HH:mm tt"}, // a 24-hour field and a marker that disagree
        {"01:00 PM", "HH:mm tt"},
    };
    for (const auto& c : cases) {
        // Impossible dates such as month 13 must surface as invalid_argument too, not as the
        // out_of_range that FromFields throws, so a caller has one type to catch for a bad text.
        EXPECT_THROW(LocalDateTime::Parse(c.text, c.pattern), std::invalid_argument) << c.text;
    }
    try {
        LocalDateTime::Parse("garbage", "yyyy");
        // Reached only if Parse accepts the text; otherwise the handler below compares the whole
        // message, which quotes the input.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "String 'garbage' was not recognized as a valid DateTime.");
    }
}

TEST(LocalDateTime, SecondsArithmetic) {
    const DateTime t = At(2024, 12, 31, 23, 50);
    // 900 seconds are 15 minutes, enough to carry from 23:50 through the day, month and year.
    const DateTime later = LocalDateTime::AddSeconds(t, 900);
    EXPECT_EQ(LocalDateTime::Format(later, "yyyy-MM-dd HH:mm:ss"), "2025-01-01 00:05:00");
    EXPECT_DOUBLE_EQ(LocalDateTime::SecondsBetween(later, t), 900);
    // The result is signed: the first argument minus the second.
    EXPECT_DOUBLE_EQ(LocalDateTime::SecondsBetween(t, later), -900);
    EXPECT_EQ(LocalDateTime::AddSeconds(t, 0.25).ticks - t.ticks, DateTime::TicksPerSecond / 4);
    // One second after 23:59:59 lands exactly one tick past MaxTicks.
    EXPECT_THROW(LocalDateTime::AddSeconds(At(9999, 12, 31, 23, 59, 59), 1), std::out_of_range);
    EXPECT_THROW(LocalDateTime::AddSeconds(At(1, 1, 1), -1), std::out_of_range);
    // NaN compares false with any bound, so a plain "too small or too large" test would let it
    // through. Neither it nor 1e300 fits an integer tick count.
    EXPECT_THROW(LocalDateTime::AddSeconds(t, std::nan("")), std::out_of_range);
    EXPECT_THROW(LocalDateTime::AddSeconds(t, 1e300), std::out_of_range);
}

TEST(LocalDateTime, TheClockSourceCanBeReplaced) {
    DateTime now = At(2024, 3, 7, 9, 0, 0);
    // The lambda holds a reference to now, so changing the variable moves the clock. It must be
    // replaced before now goes out of scope.
    LocalDateTime::SetClock([&now] { return now; });
    EXPECT_EQ(LocalDateTime::Now(), now);
    now = LocalDateTime::AddSeconds(now, 1000);
    EXPECT_EQ(LocalDateTime::Now(), now);
    // An empty function brings back the system clock, which later tests would otherwise miss.
    LocalDateTime::SetClock({});
    const DateTime system = LocalDateTime::Now();
    EXPECT_EQ(system.kind, DateTimeKind::Local);
    // The two readings are taken one after the other, so they may differ a little.
    EXPECT_LT(std::abs(LocalDateTime::SecondsBetween(system, LocalDateTime::SystemNow())), 5.0);
}

TEST(LocalDateTime, TheSystemClockReadsTheLocalWallClock) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv; after that, old is
    // only compared with null.
    const std::string saved = old != nullptr ? old : "";
    // POSIX zone strings count hours west of UTC as positive, so the minus sign means east.
    setenv("TZ", "KST-9", 1); // nine hours east of UTC, no summer time
    tzset();
    const DateTime local = LocalDateTime::SystemNow();
    const auto utcSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The added constant is the 719,162 days from year 1 to 1970 in seconds, which puts the UTC
    // time on the same origin as the ticks.
    const double utcTicksSeconds = static_cast<double>(utcSeconds) + 62'135'596'800.0; // seconds from year 1
    const double offset = static_cast<double>(local.ticks) / DateTime::TicksPerSecond - utcTicksSeconds;
    EXPECT_NEAR(offset, 9 * 3600, 5);
    // A TZ that was unset must be unset again, since an empty value is not the same as none. The
    // final tzset makes the C library take up the restored zone.
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace
