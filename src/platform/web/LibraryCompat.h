#pragma once
// What the WebAssembly toolchain's C++ library (an early libc++ snapshot) lacks of C++20 and
// the game uses: std::bit_cast, and std::to_chars / std::from_chars for floating point (the
// shortest text that reads back as the same value). The browser build includes this header in
// every source file (cmake/WebDependencies.cmake); other builds never see it.

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace zoodrop_compat {
// The fewest significant digits (1..17) whose scientific text reads back as `value`.
inline int ShortestDigits(double value, bool single) {
    char buffer[64];
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        const double back = std::strtod(buffer, nullptr);
        if (single ? static_cast<float>(back) == static_cast<float>(value) : back == value) {
            return digits;
        }
    }
    return 17;
}

inline to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc()};
}

inline std::string Scientific(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    return buffer;
}

inline std::string Fixed(double value, int digits) {
    const std::string scientific = Scientific(value, digits);
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    std::string text(400, '\0');
    text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.*f", decimals, value)));
    return text;
}

inline to_chars_result Shortest(char* first, char* last, double value, bool single, chars_format format) {
    if (value != value || value - value != 0) { // nan, inf
        return Put(first, last, value != value ? "nan" : value > 0 ? "inf" : "-inf");
    }
    const int digits = value == 0 ? 1 : ShortestDigits(value, single);
    if (format == chars_format::scientific) {
        return Put(first, last, Scientific(value, digits));
    }
    if (format == chars_format::fixed) {
        return Put(first, last, Fixed(value, digits));
    }
    const std::string fixed = Fixed(value, digits);
    const std::string scientific = Scientific(value, digits);
    return Put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}
} // namespace zoodrop_compat

inline to_chars_result to_chars(char* first, char* last, double value) {
    return zoodrop_compat::Shortest(first, last, value, false, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return zoodrop_compat::Shortest(first, last, value, true, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return zoodrop_compat::Shortest(first, last, value, false, format);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return zoodrop_compat::Shortest(first, last, value, true, format);
}

// The general format as std::from_chars reads it: no leading blanks or '+', and a "0x" is the
// number 0 followed by other text (strtod would read it as hexadecimal).
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const std::string text(first, last);
    const bool negative = !text.empty() && text[0] == '-';
    const char* digits = text.c_str() + (negative ? 1 : 0);
    if (text.empty() || *digits == '+' || *digits == '-' || *digits == ' ' || *digits == '\t' || *digits == '\n' ||
        *digits == '\0') {
        return {first, errc::invalid_argument};
    }
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = negative ? -0.0 : 0.0;
        return {first + (digits - text.c_str()) + 1, errc()};
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = parsed;
    return {stop, errc()};
}

} // namespace std
