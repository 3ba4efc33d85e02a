#pragma once
// Local date and time: the wall clock as DateTime ticks, conversion between ticks and calendar
// fields, and formatting and exact parsing by .NET-style custom patterns ("yyyyMMddHHmmss",
// "yyyy-MM-dd HH:mm:ss", "M/d/yyyy"). Use it for every time stamp the game writes or compares.
// The wall clock can be replaced (SetClock) so that tests drive the refill timers by hand.
//
// Pattern letters: yyyy yy y (year), MM M (month), MMM MMMM (English month names), dd d (day),
// ddd dddd (English day names), HH H (24 h), hh h (12 h), mm m, ss s, f..fffffff (fraction),
// tt t (AM/PM), 'quoted' or "quoted" literals, \c an escaped character; anything else is literal.
// Invalid dates and unparsable texts throw (std::out_of_range, std::invalid_argument).

#include "platform/time/DateTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class LocalDateTime {
public:
    struct Fields {
        int year = 1;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        std::int64_t fraction = 0; // ticks below the second, 0 .. 9'999'999
        friend bool operator==(const Fields&, const Fields&) = default;
    };

    static constexpr std::int64_t TicksPerDay = 86'400 * DateTime::TicksPerSecond;

    using Clock = std::function<DateTime()>;

    // The current local wall-clock time (kind Local), from the clock source.
    static DateTime Now();
    // The operating system's local wall clock, whatever clock source is set.
    static DateTime SystemNow();
    // Replaces the clock source (tests); an empty function restores the system clock.
    static void SetClock(Clock clock);

    // Ticks of a calendar date and time; throws std::out_of_range for a date that does not exist.
    static DateTime FromFields(const Fields& fields, DateTimeKind kind = DateTimeKind::Local);
    // Calendar fields of a time; throws std::out_of_range for ticks outside 0 .. MaxTicks.
    static Fields ToFields(DateTime time);
    // 0 Sunday .. 6 Saturday.
    static int DayOfWeek(DateTime time);
    // Ticks since the day's midnight.
    static std::int64_t TimeOfDay(DateTime time);

    static std::string Format(DateTime time, std::string_view pattern);
    // Reads `text` that must match `pattern` whole. The result has kind Unspecified, as a parsed
    // text carries no time zone. Throws std::invalid_argument when it does not match.
    static DateTime Parse(std::string_view text, std::string_view pattern);

    // later - earlier in seconds.
    static double SecondsBetween(DateTime later, DateTime earlier);
    // Throws std::out_of_range when the result leaves the calendar.
    static DateTime AddSeconds(DateTime time, double seconds);

    // The form of the error log's time stamps: "yyyy-MM-dd HH:mm:ss".
    static constexpr std::string_view GeneralPattern = "yyyy-MM-dd HH:mm:ss";
};
