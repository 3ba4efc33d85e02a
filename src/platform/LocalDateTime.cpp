/*
 * Turns DateTime ticks into calendar fields and text, and back. Format splits the pattern into
 * tokens and writes one piece per token; Parse walks the same tokens, consumes the text from left
 * to right into Fields, and checks them as a whole at the end. Both directions rest on FromFields
 * and ToFields, which count days from 0001-01-01 as day 0. The one piece of shared state is the
 * replaceable clock source, which Now and SetClock reach under a mutex; SystemNow bypasses it.
 */
#include "platform/time/LocalDateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Indexed by month - 1. The first three letters are the abbreviated form, so they must stay
// distinct.
constexpr std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
// Indexed by the result of DayOfWeek, so Sunday has to come first.
constexpr std::array<std::string_view, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

// Guards clockSource, which one thread may replace while another asks for the time.
std::mutex clockMutex;
LocalDateTime::Clock clockSource;

// Days from 0001-01-01 of the proleptic Gregorian calendar (valid for years 1..9999).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so that the leap day falls at the end of a year. January and
    // February therefore belong to the year before.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = y / 400; // y >= 0 here
    const std::int64_t yoe = y - era * 400;
    // March is 0 and February is 11; the next line turns this into days before the month, for
    // example 0, 31, 61, 92 for March to June.
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    // For 2000-01-01, y is 1999, era 4, yoe 399 and doy 306, so doe is 146037. The result is 4 *
    // 146097 + 146037 - 306 = 730119.
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t DaysTo0001 = 306; // day index of 0001-01-01 in this scheme's year 0 era
    return era * 146097 + doe - DaysTo0001;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras of 146097 days.
// Day 0 gives z = 306, mp = 10 and so 0001-01-01. It expects days >= 0, which ToFields checks
// first.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const std::int64_t z = days + 306;
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365. The last term keeps the final
    // day of an era, doe = 146096, in year 399 instead of spilling into 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Shifts March-based months back: 0..9 become March to December, 10 and 11 become January and
    // February, which then need the extra year added below.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Needs a month of 1..12; other values make at() throw.
int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> Days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days.at(static_cast<std::size_t>(month - 1));
}

// One piece of a pattern: a run of one pattern letter, or literal text.
struct Token {
    char letter = 0; // 0 for a literal
    // Length of the run, which selects the form: "M" gives 3, "MM" 03, "MMM" Mar.
    int count = 0;
    std::string literal;
};

// Each letter accepted here needs a case in both FormatToken and Parse, whose default branches
// throw std::logic_error.
bool IsPatternLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'f' || c == 'F' ||
           c == 't';
}

// Splits "yyyy-MM" into a run of four y, the literal "-" and a run of two M. Characters that are
// not pattern letters, such as ':' and '/', stand for themselves.
std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    auto addLiteral = [&tokens](std::string_view text) {
        // Neighbouring literal pieces are joined into one token, whether they came from quotes,
        // escapes or plain characters.
        if (tokens.empty() || tokens.back().letter != 0) {
            tokens.push_back({});
        }
        tokens.back().literal.append(text);
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (IsPatternLetter(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) {
                ++end;
            }
            tokens.push_back({c, static_cast<int>(end - i), {}});
            i = end;
        } else if (c == '\'' || c == '"') {
            // A quoted part ends at the next quote of the same kind, so the other kind can appear
            // inside it. A backslash has no special meaning there.
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("unterminated quote in date pattern");
            }
            addLiteral(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) {
                throw std::invalid_argument("date pattern ends in an escape");
            }
            addLiteral(pattern.substr(i + 1, 1));
            i += 2;
        } else {
            addLiteral(pattern.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

// Pads with zeros on the left but never shortens: 5 at width 2 is "05", 2024 at width 3 stays
// "2024".
std::string Padded(std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

// Midnight and noon both read as 12; 13 becomes 1.
int Hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

// Appends one token's text to out. Fields supply the numbers, while time is needed for the day
// name, which Fields do not hold.
void FormatToken(const Token& token, const LocalDateTime::Fields& f, DateTime time, std::string& out) {
    const int n = token.count;
    switch (token.letter) {
    case 0:
        out += token.literal;
        break;
    case 'y':
        // One or two letters keep the last two digits of the year: 2005 gives "5" for y and "05"
        // for yy.
        out += n <= 2 ? Padded(f.year % 100, n) : Padded(f.year, n);
        break;
    case 'M':
        if (n <= 2) {
            out += Padded(f.month, n);
        } else {
            const std::string_view name = MonthNames.at(static_cast<std::size_t>(f.month - 1));
            out += n == 3 ? name.substr(0, 3) : name;
        }
        break;
    case 'd':
        if (n <= 2) {
            out += Padded(f.day, n);
        } else {
            const std::string_view name = DayNames.at(static_cast<std::size_t>(LocalDateTime::DayOfWeek(time)));
            out += n == 3 ? name.substr(0, 3) : name;
        }
        break;
    case 'H':
        // Runs longer than two letters are treated as two, here and for the hours, minutes and
        // seconds below.
        out += Padded(f.hour, std::min(n, 2));
        break;
    case 'h':
        out += Padded(Hour12(f.hour), std::min(n, 2));
        break;
    case 'm':
        out += Padded(f.minute, std::min(n, 2));
        break;
    case 's':
        out += Padded(f.second, std::min(n, 2));
        break;
    case 'f':
    case 'F': {
        if (n > 7) {
            throw std::invalid_argument("too many fraction digits in date pattern");
        }
        // The fraction is cut, not rounded: 1239999 ticks with fff gives "123". Padding to seven
        // digits first keeps leading zeros, so 50000 ticks with ff gives "00".
        std::string digits = Padded(f.fraction, 7).substr(0, static_cast<std::size_t>(n));
        // F drops trailing zeros and may write nothing at all, but a literal point before it in
        // the pattern still appears.
        if (token.letter == 'F') {
            while (!digits.empty() && digits.back() == '0') {
                digits.pop_back();
            }
        }
        out += digits;
        break;
    }
    case 't': {
        const std::string_view marker = f.hour < 12 ? "AM" : "PM";
        out += n == 1 ? marker.substr(0, 1) : marker;
        break;
    }
    default:
        throw std::logic_error("unknown date pattern letter");
    }
}

// Being noreturn, this lets ReadName end without a return value. Callers pass the whole text, so
// the message shows the full input and not just the rest.
[[noreturn]] void NotRecognised(std::string_view text) {
    throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

// Reads between minDigits and maxDigits decimal digits at `pos`.
int ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, std::string_view whole) {
    int value = 0;
    int digits = 0;
    // Takes as many digits as allowed, so a pattern without separators such as "Md" reads "111" as
    // month 11, day 1.
    while (digits < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits) {
        NotRecognised(whole);
    }
    return value;
}

// Reads one of `names` (or its three-letter form when `abbreviated`); returns its index.
template <std::size_t N>
int ReadName(std::string_view text, std::size_t& pos, const std::array<std::string_view, N>& names, bool abbreviated,
             std::string_view whole) {
    // The comparison is case-sensitive. No name begins with another one in either table, so the
    // order of the search does not affect the match.
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view name = abbreviated ? names[i].substr(0, 3) : names[i];
        if (text.substr(pos, name.size()) == name) {
            pos += name.size();
            return static_cast<int>(i);
        }
    }
    NotRecognised(whole);
}

} // namespace

DateTime LocalDateTime::Now() {
    // The clock is copied under the lock and called after its release, so a clock that itself
    // calls Now or SetClock does not deadlock.
    Clock source;
    {
        std::lock_guard lock(clockMutex);
        source = clockSource;
    }
    return source ? source() : SystemNow();
}

DateTime LocalDateTime::SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto sinceSecond = now - system_clock::from_time_t(seconds);
    std::tm local{};
    // localtime_r fills the caller's own buffer, so threads do not overwrite each other's result
    // as they could with localtime.
    if (localtime_r(&seconds, &local) == nullptr) {
        throw std::runtime_error("the local time is not available");
    }
    Fields fields;
    // std::tm counts years from 1900 and months from 0.
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = std::min(local.tm_sec, 59); // a leap second reads as :59
    const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceSecond).count();
    // to_time_t may round instead of cutting off, which can make the remainder negative; the clamp
    // keeps the fraction in the range FromFields accepts.
    fields.fraction = std::clamp<std::int64_t>(ticks, 0, DateTime::TicksPerSecond - 1);
    return FromFields(fields, DateTimeKind::Local);
}

void LocalDateTime::SetClock(Clock clock) {
    std::lock_guard lock(clockMutex);
    clockSource = std::move(clock);
}

DateTime LocalDateTime::FromFields(const Fields& f, DateTimeKind kind) {
    // The month is tested before DaysInMonth is called, because that function needs a valid month.
    // Fields are never carried over: 30 February or 24:00 throws.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > DaysInMonth(f.year, f.month) || f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 ||
        f.second < 0 || f.second > 59 || f.fraction < 0 || f.fraction >= DateTime::TicksPerSecond) {
        throw std::out_of_range("the date and time fields do not describe a valid date");
    }
    const std::int64_t days = DaysFromCivil(f.year, f.month, f.day);
    // Adds up in whole seconds and scales to ticks last: 0001-01-02 01:00:00 is 1 day and 1 hour,
    // so 90000 seconds.
    const std::int64_t seconds = ((days * 24 + f.hour) * 60 + f.minute) * 60 + f.second;
    return {seconds * DateTime::TicksPerSecond + f.fraction, kind};
}

LocalDateTime::Fields LocalDateTime::ToFields(DateTime time) {
    // The remainders below and CivilFromDays rely on ticks that are not negative.
    if (time.ticks < 0 || time.ticks > DateTime::MaxTicks) {
        throw std::out_of_range("ticks outside the calendar");
    }
    Fields f;
    const std::int64_t days = time.ticks / TicksPerDay;
    const std::int64_t inDay = time.ticks % TicksPerDay;
    CivilFromDays(days, f.year, f.month, f.day);
    const std::int64_t seconds = inDay / DateTime::TicksPerSecond;
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    f.fraction = inDay % DateTime::TicksPerSecond;
    return f;
}

// Day 730119, which is 2000-01-01, gives 730120 % 7 = 6, a Saturday.
int LocalDateTime::DayOfWeek(DateTime time) {
    // 0001-01-01 was a Monday.
    return static_cast<int>((time.ticks / TicksPerDay + 1) % 7);
}

std::int64_t LocalDateTime::TimeOfDay(DateTime time) { return time.ticks % TicksPerDay; }

// Ticks outside the calendar throw from ToFields before the pattern is looked at.
std::string LocalDateTime::Format(DateTime time, std::string_view pattern) {
    const Fields fields = ToFields(time);
    std::string out;
    for (const Token& token : Tokenize(pattern)) {
        FormatToken(token, fields, time, out);
    }
    return out;
}

DateTime LocalDateTime::Parse(std::string_view text, std::string_view pattern) {
    // Fields the pattern does not mention keep their defaults, so a time parsed with "HH:mm" falls
    // on 0001-01-01.
    Fields f;
    bool pm = false;
    bool hasMarker = false;
    bool twelveHour = false;
    int dayName = -1; // day of the week a day name named, checked once the date is known
    std::size_t pos = 0;
    for (const Token& token : Tokenize(pattern)) {
        const int n = token.count;
        switch (token.letter) {
        case 0:
            // pos only moves past characters that were matched, so it stays within the text, as
            // substr requires.
            if (text.substr(pos, token.literal.size()) != token.literal) {
                NotRecognised(text);
            }
            pos += token.literal.size();
            break;
        case 'y':
            if (n <= 2) {
                const int yy = ReadNumber(text, pos, n, 2, text);
                // 49 becomes 2049 and 50 becomes 1950.
                f.year = yy < 50 ? 2000 + yy : 1900 + yy; // two-digit years up to 2049
            } else {
                // yyyy takes exactly four digits, while yyy accepts three or four.
                f.year = ReadNumber(text, pos, n, std::max(n, 4), text);
            }
            break;
        case 'M':
            f.month = n <= 2 ? ReadNumber(text, pos, n, 2, text) : ReadName(text, pos, MonthNames, n == 3, text) + 1;
            break;
        case 'd':
            if (n <= 2) {
                f.day = ReadNumber(text, pos, n, 2, text);
            } else {
                dayName = ReadName(text, pos, DayNames, n == 3, text);
            }
            break;
        case 'H':
            f.hour = ReadNumber(text, pos, std::min(n, 2), 2, text);
            break;
        case 'h':
            f.hour = ReadNumber(text, pos, std::min(n, 2), 2, text);
            // The conversion waits until after the loop, because the AM/PM marker may stand before
            // or after the hour.
            twelveHour = true;
            break;
        case 'm':
            f.minute = ReadNumber(text, pos, std::min(n, 2), 2, text);
            break;
        case 's':
            f.second = ReadNumber(text, pos, std::min(n, 2), 2, text);
            break;
        case 'f':
        case 'F': {
            if (n > 7) {
                throw std::invalid_argument("too many fraction digits in date pattern");
            }
            const std::size_t start = pos;
            // f demands exactly n digits, while F accepts fewer or none.
            const int value = ReadNumber(text, pos, token.letter == 'f' ? n : 0, n, text);
            const int digits = static_cast<int>(pos - start);
            std::int64_t fraction = value;
            // Scales by the digits actually read, not by the pattern: "25" becomes 2500000 ticks,
            // a quarter of a second.
            for (int i = digits; i < 7; ++i) {
                fraction *= 10;
            }
            f.fraction = fraction;
            break;
        }
        case 't': {
            const std::string_view rest = text.substr(pos, static_cast<std::size_t>(std::min(n, 2)));
            if (rest == "AM" || rest == "A") {
                pm = false;
            } else if (rest == "PM" || rest == "P") {
                pm = true;
            } else {
                NotRecognised(text);
            }
            hasMarker = true;
            pos += rest.size();
            break;
        }
        default:
            throw std::logic_error("unknown date pattern letter");
        }
    }
    // Text left over after the last token is an error, even if all tokens matched.
    if (pos != text.size()) {
        NotRecognised(text);
    }
    if (twelveHour) {
        if (f.hour < 1 || f.hour > 12) {
            NotRecognised(text);
        }
        // 12 becomes 0, so that 12 AM is hour 0 and adding 12 for PM makes 12 PM hour 12. Without
        // a marker the hour counts as AM.
        f.hour %= 12;
    }
    if (hasMarker && pm && twelveHour) {
        f.hour += 12;
    } else if (hasMarker && pm != (f.hour >= 12)) {
        NotRecognised(text); // a 24-hour field that contradicts its AM/PM marker
    }
    DateTime result;
    // A date that does not exist, such as 31 February, is reported as unreadable text, so callers
    // see std::invalid_argument as for other mismatches.
    try {
        result = FromFields(f, DateTimeKind::Unspecified);
    } catch (const std::out_of_range&) {
        NotRecognised(text);
    }
    if (dayName >= 0 && dayName != DayOfWeek(result)) {
        NotRecognised(text); // the day name belongs to another date
    }
    return result;
}

double LocalDateTime::SecondsBetween(DateTime later, DateTime earlier) {
    // Subtracts as integers first; present-day tick counts are too large for a double to hold
    // exactly.
    return static_cast<double>(later.ticks - earlier.ticks) / static_cast<double>(DateTime::TicksPerSecond);
}

DateTime LocalDateTime::AddSeconds(DateTime time, double seconds) {
    // Rounds to the nearest tick, so 0.5 seconds adds 5000000. Negative seconds go back in time.
    const double ticks = std::round(seconds * static_cast<double>(DateTime::TicksPerSecond));
    const double result = static_cast<double>(time.ticks) + ticks;
    // Written as a negated range test so that NaN is refused too. It has to precede the cast
    // below, since converting an out-of-range double to an integer is undefined.
    if (!(result >= 0 && result <= static_cast<double>(DateTime::MaxTicks))) {
        throw std::out_of_range("the time leaves the calendar");
    }
    // Within the calendar `ticks` fits an int64; the double sum above may round, so check exactly.
    const std::int64_t sum = time.ticks + static_cast<std::int64_t>(ticks);
    if (sum < 0 || sum > DateTime::MaxTicks) {
        throw std::out_of_range("the time leaves the calendar");
    }
    return {sum, time.kind};
}
