/*
 * Turns a UTC time or a calendar date into the daily seed. DailySeedForUtcDay floors the seconds
 * to a day number, CivilFromDays turns that into year, month and day, and DailySeed packs the date
 * into one number, mixes in the key and scrambles it. No state is kept, so equal dates give equal
 * seeds.
 */
#include "rules/DailySeed.h"

namespace {

constexpr std::uint64_t DailyKey = 0x5A6F6F44726F70ULL;
constexpr std::int64_t SecondsPerDay = 86400;

std::uint64_t SplitMix64Finaliser(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

// The proleptic Gregorian date of a day counted from 1970-01-01 (negative before it): the
// era-based conversion, exact for every 64-bit day count the callers can form.
UtcCalendarDay CivilFromDays(std::int64_t days) {
    // Counts from 0000-03-01, so a leap day falls at the end of its shifted year. Day 0 becomes
    // 719468: era 4, day of era 135080, year of era 369, day of year 306, hence 1970-01-01.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, static_cast<int>(month), static_cast<int>(day)};
}

} // namespace

std::uint64_t DailySeed(int year, int month, int day) {
    const std::uint64_t date = static_cast<std::uint64_t>(year) * 10000 + static_cast<std::uint64_t>(month * 100 + day);
    return SplitMix64Finaliser(date ^ DailyKey);
}

UtcCalendarDay UtcCalendarDayOf(std::int64_t unixSeconds) {
    std::int64_t days = unixSeconds / SecondsPerDay;
    // Division truncates toward zero, so second -1 would land on day 0; the step down gives day
    // -1, 1969-12-31.
    if (unixSeconds % SecondsPerDay < 0) {
        --days;
    }
    return CivilFromDays(days);
}

std::uint64_t DailySeedForUtcDay(std::int64_t unixSeconds) {
    const UtcCalendarDay date = UtcCalendarDayOf(unixSeconds);
    return DailySeed(static_cast<int>(date.year), date.month, date.day);
}
