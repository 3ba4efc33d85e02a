#pragma once
// The fixed text forms in which screens show numbers and dates, so that the same quantity looks
// the same everywhere: "#,##0" for scores and counts, "#,###" (zero shows nothing), plain
// integers for counters, and the short date of the ranking rows.
//
// The game formats in a fixed neutral form rather than the device's locale: the group separator
// is a comma, and the short date follows the selected language: Korean "yyyy. M. d."
// (2024. 3. 7.), English "M/d/yyyy" (3/7/2024). Values that round to zero show no minus sign;
// NaN and infinities show "NaN", "Infinity" and "-Infinity".

#include "platform/time/DateTime.h"

#include <cstdint>
#include <string>

class DisplayFormat {
public:
    // "#,##0": rounded to a whole number (halves away from zero), grouped by thousands.
    static std::string Grouped(double value);
    // "#,###": as Grouped, but a value that rounds to zero gives an empty text.
    static std::string GroupedOrEmpty(double value);
    // A plain integer without grouping.
    static std::string Plain(std::int64_t value);
    // The date part in the short form of `langSelect` (1 Korean, anything else English).
    static std::string ShortDate(DateTime date, int langSelect);
};
