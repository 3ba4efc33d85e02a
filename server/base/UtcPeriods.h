#pragma once
// The leaderboards' periods in UTC: all time, the week from Monday 00:00 and the day from 00:00.
// Times are milliseconds since 1970-01-01 UTC.

#include <cstdint>
#include <optional>
#include <string_view>

enum class Period { All, Week, Day };

class UtcPeriods {
public:
    static constexpr std::int64_t DayMs = 86'400'000;

    // The start of the period holding `nowMs` (0 for all time).
    static std::int64_t Start(Period period, std::int64_t nowMs);
    static std::optional<Period> Parse(std::string_view name);
    static const char* Name(Period period);
};
