#pragma once
// Today's daily game: the UTC day from the wall clock, its date text and its seed (DailySeed),
// the same for every player that day. The clock can be replaced so that tests pick the day.

#include "state/SeededGame.h"

#include <cstdint>
#include <functional>
#include <string>

class DailyGameDay {
public:
    // Seconds since 1970-01-01 00:00 UTC.
    using Clock = std::function<std::int64_t()>;

    // Replaces the clock (tests); an empty function restores the system clock.
    static void SetClock(Clock clock);
    static std::int64_t NowUnixSeconds();

    // "yyyy-mm-dd" of the UTC day that holds `unixSeconds`.
    static std::string UtcDate(std::int64_t unixSeconds);
    // The daily game of the UTC day that holds `unixSeconds`.
    static SeededGame::Game Of(std::int64_t unixSeconds);
    static SeededGame::Game Today() { return Of(NowUnixSeconds()); }

private:
    static inline Clock clock_;
};
