#pragma once
// A point in time as the save files and the game's clocks carry it: 100 ns ticks since
// 0001-01-01 00:00:00 of the local wall clock, plus what kind of time the ticks mean.
// Use it wherever a date is stored or compared; format and parse it with LocalDateTime.

#include <cstdint>

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    friend bool operator==(const DateTime&, const DateTime&) = default;
};
