/*
 * Turns a moment in Unix seconds into the daily game of its UTC day. Seed and date text come from
 * the same seconds, so they cannot fall on different days around midnight.
 */
#include "screens/DailyGameDay.h"

#include "rules/DailySeed.h"

#include <chrono>
#include <cstdio>
#include <utility>

void DailyGameDay::SetClock(Clock clock) { clock_ = std::move(clock); }

std::int64_t DailyGameDay::NowUnixSeconds() {
    if (clock_) {
        return clock_();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

std::string DailyGameDay::UtcDate(std::int64_t unixSeconds) {
    const UtcCalendarDay date = UtcCalendarDayOf(unixSeconds);
    // Room for the widest numbers the format can print: 20 + 11 + 11 characters, two dashes and
    // the terminator make 45.
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
    return text;
}

SeededGame::Game DailyGameDay::Of(std::int64_t unixSeconds) {
    return {DailySeedForUtcDay(unixSeconds), UtcDate(unixSeconds)};
}
