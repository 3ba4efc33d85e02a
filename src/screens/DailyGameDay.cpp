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
    constexpr std::int64_t SecondsPerDay = 86400;
    std::int64_t days = unixSeconds / SecondsPerDay - (unixSeconds % SecondsPerDay < 0 ? 1 : 0);
    // The proleptic Gregorian date of a day count from 1970-01-01 (the era-based conversion).
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return text;
}

SeededGame::Game DailyGameDay::Of(std::int64_t unixSeconds) {
    return {DailySeedForUtcDay(unixSeconds), UtcDate(unixSeconds)};
}
