/*
 * Turns numbers and dates into display text. Grouped and GroupedOrEmpty share GroupedForm and
 * differ only in the text they pass for zero; it rounds first, then formats and groups the digits,
 * and adds the sign last.
 */
#include "state/DisplayFormat.h"

#include "platform/time/LocalDateTime.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// Decimal digits of a whole, non-negative, finite value.
std::string WholeDigits(double whole) {
    char buffer[400]; // the largest double has 309 digits
    const int written = std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof buffer) {
        throw std::runtime_error("number too long to format");
    }
    return {buffer, static_cast<std::size_t>(written)};
}

std::string WithGroups(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the
        // 2 (six left) and one before the 5 (three left), giving 1,234,567.
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

// The grouped form of a value, or `zero` when it rounds to zero.
std::string GroupedForm(double value, const char* zero) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const double whole = std::round(value); // halves away from zero
    if (whole == 0) {
        return zero;
    }
    // Grouping counts characters, so the minus must stay out of it: "-123" would otherwise become
    // "-,123".
    const std::string grouped = WithGroups(WholeDigits(std::fabs(whole)));
    return whole < 0 ? "-" + grouped : grouped;
}

} // namespace

std::string DisplayFormat::Grouped(double value) { return GroupedForm(value, "0"); }

std::string DisplayFormat::GroupedOrEmpty(double value) { return GroupedForm(value, ""); }

std::string DisplayFormat::Plain(std::int64_t value) { return std::to_string(value); }

std::string DisplayFormat::ShortDate(DateTime date, int langSelect) {
    return LocalDateTime::Format(date, langSelect == 1 ? "yyyy. M. d." : "M/d/yyyy");
}
