#pragma once
// The seed of the daily game: every player of one UTC day plays the same game from it, and the
// daily leaderboard holds only games of that seed. A plain function of the calendar date, so the
// game and the server agree on it without asking each other.

#include <cstdint>

// The seed of the game of year-month-day (the SplitMix64 finaliser of the date written as
// yyyymmdd, mixed with a fixed key).
std::uint64_t DailySeed(int year, int month, int day);

// The seed of the UTC day that holds `unixSeconds` (seconds since 1970-01-01 00:00 UTC; earlier
// times count too).
std::uint64_t DailySeedForUtcDay(std::int64_t unixSeconds);

// The UTC calendar day that holds `unixSeconds` (the proleptic Gregorian calendar; earlier
// times count too): the day the daily game of that moment belongs to.
struct UtcCalendarDay {
    std::int64_t year = 1970;
    int month = 1;
    int day = 1;
};
UtcCalendarDay UtcCalendarDayOf(std::int64_t unixSeconds);
