/*
 * Maps an instant to the start of its period, and periods to their names and back.
 */
#include "base/UtcPeriods.h"

namespace {

// C++ division rounds toward zero; this rounds down, so -1 ms falls in day -1, not day 0. b must
// not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::int64_t UtcPeriods::Start(Period period, std::int64_t nowMs) {
    switch (period) {
    case Period::All:
        return 0;
    case Period::Day:
        return FloorDiv(nowMs, DayMs) * DayMs;
    case Period::Week: {
        // 1970-01-01 was a Thursday: Mondays are the days whose number is 4 modulo 7.
        const std::int64_t day = FloorDiv(nowMs, DayMs);
        // Adding 7 makes a negative remainder positive: day 0 gives 3 and so day -3, a Monday.
        const std::int64_t monday = day - ((day - 4) % 7 + 7) % 7;
        return monday * DayMs;
    }
    }
    return 0;
}

std::optional<Period> UtcPeriods::Parse(std::string_view name) {
    if (name == "all") {
        return Period::All;
    }
    if (name == "week") {
        return Period::Week;
    }
    if (name == "day") {
        return Period::Day;
    }
    return std::nullopt;
}

const char* UtcPeriods::Name(Period period) {
    switch (period) {
    case Period::All:
        return "all";
    case Period::Week:
        return "week";
    case Period::Day:
        return "day";
    }
    return "all";
}
